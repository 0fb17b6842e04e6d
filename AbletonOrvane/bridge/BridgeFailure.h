#pragma once
// The failure of one exchange with OrvaneBridge: time-out, unreadable reply, failed socket call or
// nothing listening. Thrown by BridgeClient; its description is the French text that the Live
// driver's errors and the Live capture build their messages from (also given by what()).

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <exception>

namespace orvane::live {

class BridgeFailure : public std::exception {
public:
    enum class Kind { timeout, invalidResponse, system, connectionRefused };

    static BridgeFailure timeout(double seconds);
    static BridgeFailure invalidResponse(const QString& text);
    static BridgeFailure system(const QString& text);
    static BridgeFailure connectionRefused(quint16 port);

    Kind kind() const { return kind_; }
    // The requested time-out (timeout).
    double seconds() const { return seconds_; }
    // The reply line (invalidResponse) or the failed call and its error text (system).
    const QString& text() const { return text_; }
    // The port nothing listened on (connectionRefused).
    quint16 port() const { return port_; }

    QString description() const;
    const char* what() const noexcept override { return what_.constData(); }

    bool operator==(const BridgeFailure& other) const {
        return kind_ == other.kind_ && seconds_ == other.seconds_ && text_ == other.text_ && port_ == other.port_;
    }

private:
    BridgeFailure(Kind kind, double seconds, QString text, quint16 port);

    Kind kind_;
    double seconds_;
    QString text_;
    quint16 port_;
    QByteArray what_;
};

} // namespace orvane::live
