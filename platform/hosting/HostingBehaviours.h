#pragma once
// What tests and the demo make simulated units do, read from the JSON file that
// ORVANE_HOSTING_BEHAVIOUR names, keyed by "type/subtype/manufacturer": hangs, crashes,
// refusals and delays of the instantiation and of the view, declared capabilities, bus counts
// and refused formats. Units without an entry behave.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace orvane::platform::hosting {

struct UnitBehaviour {
    enum class Instantiation { answer, hang, crash, refuse };
    enum class View { panel, none, blank, crash };

    Instantiation instantiation = Instantiation::answer;
    int refusalCode = 0;
    QString refusalText;
    double instantiationDelay = 0; // seconds
    View view = View::panel;
    double viewDelay = 0;
    std::optional<QList<int>> capabilities;
    std::optional<int> inputBuses;
    std::optional<int> outputBuses;

    // A refused format; an unset field matches any value.
    struct Format {
        std::optional<QString> bus;
        std::optional<double> rate;
        std::optional<int> channels;
    };
    QList<Format> refusedFormats;

    bool refuses(const QString& bus, double rate, int channels) const;
};

class HostingBehaviours {
public:
    static constexpr qint64 fileLimit = 1 << 20;

    // The behaviours of the file the environment names; none when it names none. An unreadable
    // file gives no behaviours and one line on standard error.
    static HostingBehaviours fromEnvironment();
    static std::optional<HostingBehaviours> parse(const QByteArray& json);

    UnitBehaviour behaviour(const QString& key) const;

private:
    QJsonObject entries_;
};

} // namespace orvane::platform::hosting
