/*
 * Shows one picture at a time in a borderless top-level widget and hands it out as a
 * CapturableWindow, to be read by its native window number or rendered straight into an image. One
 * drawing routine serves the screen and the rendered image alike. The host owns the window: the
 * next show or close destroys it, so the reference returned by show must not be kept beyond that.
 */
#include "OrvaneCore/capture/ui/QtCaptureHostWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace orvane {

class QtCaptureHostWindow::Window : public QWidget, public CapturableWindow {
public:
    Window(const QImage& view, QSize contentSize, const QString& title)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
          view_(view) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setWindowTitle(title);
        setFixedSize(contentSize);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
    }

    // winId() creates the native window if there is none yet.
    quint32 windowNumber() const override { return quint32(winId()); }
    std::optional<QImage> renderContent() const override {
        const qreal ratio = devicePixelRatioF();
        // The image is sized in device pixels, 400 x 300 at ratio 2 giving 800 x 600; with the
        // ratio set on it, draw() goes on working in the widget's logical coordinates.
        QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        draw(image);
        return image;
    }

protected:
    void paintEvent(QPaintEvent*) override { draw(*this); }

private:
    // The view keeps its own pixels; a window larger than it shows black around it.
    void draw(QPaintDevice& device) const {
        QPainter painter(&device);
        painter.fillRect(rect(), Qt::black);
        painter.drawImage(QPoint(0, 0), view_);
    }

    QImage view_;
};

QtCaptureHostWindow::QtCaptureHostWindow() = default;

QtCaptureHostWindow::~QtCaptureHostWindow() = default;

const CapturableWindow& QtCaptureHostWindow::show(const QImage& view, QSize contentSize, const QString& title) {
    close();
    window_ = std::make_unique<Window>(view, contentSize, title);
    // With no primary screen the window is still shown, without being moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), contentSize);
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
    window_->show();
    window_->raise();
    return *window_;
}

void QtCaptureHostWindow::close() {
    if (!window_)
        return;
    window_->hide();
    window_.reset();
}

QWidget* QtCaptureHostWindow::widget() const {
    return window_.get();
}

} // namespace orvane
