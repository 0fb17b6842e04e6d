/*
 * Gives the two folder locations fixed French texts; dawNative leaves the switch and takes its
 * name from the current driver at each call.
 */
#include "OrvaneCore/model/PluginLocation.h"

#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"

namespace orvane {

QString PluginLocation::label() const {
    switch (value_) {
    case system:
        return QString::fromUtf8("Système");
    case user:
        return QStringLiteral("Utilisateur");
    case dawNative:
        break;
    }
    return Orvane::driver()->displayName();
}

} // namespace orvane
