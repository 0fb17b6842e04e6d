/*
 * Turns a failed write's errno into a French sentence for the user, falling back on the system's
 * own text for codes without a sentence.
 */
#include "platform/FileWriteError.h"

#include <QFileInfo>
#include <cerrno>

namespace orvane::platform {

QString FileWriteError::description() const {
    const QFileInfo file(path);
    const QString name = file.fileName();
    // The last component of the folder's path: "/home/Rapports/bilan.pdf" gives the name
    // "bilan.pdf" and the folder "Rapports".
    const QString folder = QFileInfo(file.path()).fileName();
    switch (code) {
    case EACCES:
    case EPERM:
        // The two-argument arg() replaces both marks in one pass, so a file name that itself
        // contains "%2" comes out unchanged.
        return QString::fromUtf8(
                   "Vous n'avez pas l'autorisation d'enregistrer le fichier « %1 » dans le dossier « %2 ».")
            .arg(name, folder);
    case ENOSPC:
    case EDQUOT:
        return QString::fromUtf8("Le fichier « %1 » n'a pas pu être enregistré : l'espace disque est insuffisant.")
            .arg(name);
    case EROFS:
        return QString::fromUtf8(
                   "Le fichier « %1 » n'a pas pu être enregistré : le dossier « %2 » est en lecture seule.")
            .arg(name, folder);
    case ENOENT:
    case ENOTDIR:
        return QString::fromUtf8("Le fichier « %1 » n'a pas pu être enregistré : le dossier « %2 » est introuvable.")
            .arg(name, folder);
    default:
        break;
    }
    // Reached by codes without a case above, 0 included.
    if (reason.isEmpty())
        return QString::fromUtf8("Le fichier « %1 » n'a pas pu être enregistré dans le dossier « %2 ».")
            .arg(name, folder);
    return QString::fromUtf8("Le fichier « %1 » n'a pas pu être enregistré dans le dossier « %2 » (%3).")
        .arg(name, folder, reason);
}

} // namespace orvane::platform
