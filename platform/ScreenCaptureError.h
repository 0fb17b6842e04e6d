#pragma once
// A window photograph that failed for a reason other than a missing window (the display refused,
// an unknown pixel format). Thrown by ScreenCapture::grab and passed to the caller unchanged.

#include <QByteArray>
#include <QString>
#include <exception>

namespace orvane::platform {

class ScreenCaptureError : public std::exception {
public:
    explicit ScreenCaptureError(QString description);

    QString description() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString description_;
    QByteArray what_;
};

} // namespace orvane::platform
