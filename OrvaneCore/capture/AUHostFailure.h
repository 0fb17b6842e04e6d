#pragma once
// Why a call into an out-of-process Audio Unit came back without its result, with the French
// words the capture puts into its messages.

#include <QByteArray>
#include <QString>
#include <exception>

namespace orvane {

class AUHostFailure : public std::exception {
public:
    enum class Case { instantiation, timeout, interrupted, noView };

    // `payload` is the reason of `instantiation` and the step text of `timeout`.
    explicit AUHostFailure(Case kind, QString payload = {});
    // The time-out of a step: "instanciation, 10 s" (whole seconds, fraction dropped).
    static AUHostFailure timedOut(const QString& step, double seconds);

    Case kind() const { return kind_; }
    QString payload() const { return payload_; }
    QString text() const;
    const char* what() const noexcept override { return what_.constData(); }

    bool operator==(const AUHostFailure& other) const { return kind_ == other.kind_ && payload_ == other.payload_; }

private:
    Case kind_;
    QString payload_;
    QByteArray what_;
};

} // namespace orvane
