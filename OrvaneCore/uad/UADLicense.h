#pragma once
// One licence line of a UAD system profile (product name and status as written) and the
// classification of its status. The matcher, the window and the store read the state from it;
// the store keeps the saved profile's licences as JSON objects {"name", "status"}.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <optional>

namespace orvane {

struct UADLicense {
    enum class State { authorized, demo, notAuthorized };

    struct Classification {
        State state = State::notAuthorized;
        bool isRecognized = false;

        bool operator==(const Classification&) const = default;
    };

    QString name;
    QString status;

    // A status none of the known phrases begins is not recognised and counts as not authorised.
    static Classification classify(QStringView status);
    State state() const { return classify(status).state; }

    QJsonObject json() const;
    // Both keys must be strings; anything else is no licence.
    static std::optional<UADLicense> fromJson(const QJsonValue& value);

    bool operator==(const UADLicense&) const = default;
};

} // namespace orvane
