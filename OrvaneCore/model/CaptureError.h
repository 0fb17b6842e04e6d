#pragma once
// Why a picture could not be captured or stored, with the French sentence that the journal, the
// results list and the toasts show. Thrown by the picture store and the captures.

#include <QByteArray>
#include <QString>
#include <exception>

namespace orvane {

class CaptureError : public std::exception {
public:
    enum class Case {
        invalidComponent,    // detail text
        outOfProcess,        // reason text
        outOfProcessTimeout, // reason text
        instantiationFailed,
        noInterface,
        windowNotFound,
        permissionDenied,
        encodingFailed,
        unreadableImage,
        blankCapture,
        midiFXNoInterface,
        midiFXInstantiationFailed,
    };

    // `payload` is the detail or reason of the three cases that carry one; ignored by the others.
    explicit CaptureError(Case kind, QString payload = {});

    Case kind() const { return kind_; }
    QString payload() const { return payload_; }
    // Built anew at every call: the MIDI texts name the current DAW.
    QString description() const;
    const char* what() const noexcept override { return what_.constData(); }

    bool operator==(const CaptureError& other) const { return kind_ == other.kind_ && payload_ == other.payload_; }

private:
    Case kind_;
    QString payload_;
    QByteArray what_;
};

} // namespace orvane
