#pragma once
// Our simulated Audio Unit hosting service: answers the program's requests on its end of the
// socket pair, one at a time, with the units of the registered components (and Apple's AUDelay)
// behaving as the behaviours file says.

#include "platform/hosting/HostingBehaviours.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace orvane::platform::hosting {

class HostingService {
public:
    HostingService(int fd, HostingBehaviours behaviours);

    // Until the program closes its end. Returns the exit status.
    int run();

private:
    struct Component {
        QString name;
        QString maker;
        QString type;
    };
    struct Unit {
        QString key;
        Component component;
        UnitBehaviour behaviour;
        bool allocated = false;
    };

    // None when the request must not be answered.
    std::optional<QJsonObject> answer(const QJsonObject& request);
    std::optional<QJsonObject> instantiate(const QJsonObject& request);
    QJsonObject view(const Unit& unit);
    // Reads and drops requests until the program leaves: a hung service.
    int hang();

    int fd_;
    HostingBehaviours behaviours_;
    QHash<QString, Component> components_; // by "type/subtype/manufacturer"
    QHash<qint64, Unit> units_;
    qint64 nextUnit_ = 1;
};

} // namespace orvane::platform::hosting
