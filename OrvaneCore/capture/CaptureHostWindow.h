#pragma once
// The window in which the capture shows a plug-in's interface while it is photographed. The core
// asks for it through this interface; the windowed programs install the Qt one
// (QtCaptureHostWindow), tests a fake that records sizes and titles. Main thread.

#include "OrvaneCore/capture/CapturableWindow.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace orvane {

class CaptureHostWindow {
public:
    virtual ~CaptureHostWindow() = default;

    // Shows `view` at the top left of a borderless, floating window of `contentSize` points,
    // centred, in front without activating the program; replaces a window already shown. The
    // window stays valid until close().
    virtual const CapturableWindow& show(const QImage& view, QSize contentSize, const QString& title) = 0;
    // Takes the window off the screen; nothing without one.
    virtual void close() = 0;

    static CaptureHostWindow& shared();
    // Until a windowed program installs its own: a window that is never on screen, so its
    // photograph fails with windowNotFound.
    static std::unique_ptr<CaptureHostWindow> makeShared();
};

} // namespace orvane
