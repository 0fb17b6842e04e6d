/*
 * Supplies the default host window for programs that install no other. Its show() ignores the
 * picture, size and title and returns a window numbered 0 without content, so close() has nothing
 * to undo.
 */
#include "OrvaneCore/capture/CaptureHostWindow.h"

#include "platform/SharedInstance.h"

namespace orvane {

namespace {

class OffScreenWindow : public CapturableWindow {
public:
    quint32 windowNumber() const override { return 0; }
    std::optional<QImage> renderContent() const override { return std::nullopt; }
};

class NoHostWindow : public CaptureHostWindow {
public:
    const CapturableWindow& show(const QImage&, QSize, const QString&) override { return window_; }
    void close() override {}

private:
    // show() returns a reference to this member, so it stays valid as long as the host.
    OffScreenWindow window_;
};

} // namespace

CaptureHostWindow& CaptureHostWindow::shared() {
    return platform::SharedInstance<CaptureHostWindow>::get();
}

std::unique_ptr<CaptureHostWindow> CaptureHostWindow::makeShared() {
    return std::make_unique<NoHostWindow>();
}

} // namespace orvane
