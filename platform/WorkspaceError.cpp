/*
 * Turns a failure to open an application into the French sentence for its kind, with the path
 * filled in; a kind outside the enumeration gives an empty string.
 */
#include "platform/WorkspaceError.h"

namespace orvane::platform {

QString WorkspaceError::description() const {
    switch (kind) {
    case Kind::notAnApplication:
        return QStringLiteral("« %1 » n'est pas une application lisible.").arg(path);
    case Kind::noExecutable:
        return QStringLiteral("L'application « %1 » ne contient pas d'exécutable.").arg(path);
    case Kind::launchFailed:
        return QStringLiteral("Le système n'a pas pu lancer « %1 ».").arg(path);
    }
    return {};
}

} // namespace orvane::platform
