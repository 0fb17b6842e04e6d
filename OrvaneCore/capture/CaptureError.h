#pragma once
// Why a picture could not be captured or stored, with the French sentence that the journal, the
// results list and the toasts show. Thrown by the picture store and the captures.

#include <QByteArray>
#include <QString>
#include <exception>

namespace orvane {

class CaptureError : public std::exception {
public:
    enum class Case { encodingFailed, unreadableImage };

    explicit CaptureError(Case kind);

    Case kind() const { return kind_; }
    QString description() const;
    const char* what() const noexcept override { return what_.constData(); }

    bool operator==(const CaptureError& other) const { return kind_ == other.kind_; }

private:
    Case kind_;
    QByteArray what_;
};

} // namespace orvane
