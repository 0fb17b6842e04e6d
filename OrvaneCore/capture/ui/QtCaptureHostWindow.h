#pragma once
// The capture's host window on screen: a frameless, always-on-top tool window with a black
// background and no shadow, shown without activating the program and centred on the screen,
// which shows the plug-in's view at its top left. The windowed programs install it as the shared
// CaptureHostWindow.

#include "OrvaneCore/capture/CaptureHostWindow.h"

#include <memory>

class QWidget;

namespace orvane {

class QtCaptureHostWindow : public CaptureHostWindow {
public:
    QtCaptureHostWindow();
    ~QtCaptureHostWindow() override;

    const CapturableWindow& show(const QImage& view, QSize contentSize, const QString& title) override;
    void close() override;

    // The window shown, for screenshots and tests; none when closed.
    QWidget* widget() const;

private:
    class Window;
    std::unique_ptr<Window> window_;
};

} // namespace orvane
