/*
 * Turns opening at login on or off and tells the user what macOS made of it. The request goes to
 * loginItems_, then the status is read back and drives the messages, since a registration may
 * still await the user's approval.
 */
#include "OrvaneHub/HubModel.h"

#include "family/AppLocation.h"

#include <QCoreApplication>
#include <QUrl>

namespace orvane::hub {

using Level = HubMessage::Level;
using platform::LoginItemStatus;

// Falls back to the executable's directory when there is no bundle path.
QString HubModel::hubPath() const {
    return mainBundle_.bundle.path.isEmpty() ? QCoreApplication::applicationDirPath() : mainBundle_.bundle.path;
}

void HubModel::setLoginItem(bool enabled) {
    const auto error = enabled ? loginItems_.registerItem() : loginItems_.unregisterItem();
    if (error)
        post(Level::error, QStringLiteral("Ouverture avec le Mac : ") + error->description());
    // Read back even after an error, so the displayed state follows the system and not the
    // request.
    const LoginItemStatus status = loginItems_.status();
    setLoginItemStatus(status);
    if (!enabled)
        return;
    if (status == LoginItemStatus::requiresApproval) {
        post(Level::warning, QStringLiteral("macOS demande votre accord : activez « OrvaneHub » dans Réglages Système "
                                            "› Général › Ouverture (« Ouvrir à la connexion »)."));
        loginItems_.openSystemSettings();
        return;
    }
    if (status != LoginItemStatus::enabled)
        return;
    QString text = QStringLiteral("OrvaneHub s'ouvrira avec le Mac (sans fenêtre, dans la barre des menus).");
    const family::AppLocation location(QUrl::fromLocalFile(hubPath()), paths_);
    // The option stays enabled here; only the message turns into a warning.
    if (location != family::AppLocation::applications) {
        text += QStringLiteral(" Attention : le Hub est lancé depuis « %1 » ; placez-le dans Applications, puis "
                               "réactivez cette option.")
                    .arg(location.label());
        post(Level::warning, text);
    } else {
        post(Level::info, text);
    }
}

} // namespace orvane::hub
