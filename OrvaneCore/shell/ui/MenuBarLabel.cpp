/*
 * Joins the menu sources to a tray icon: the tray gets a callback that asks sources_ for its items
 * anew at each call.
 */
#include "OrvaneCore/shell/ui/MenuBarLabel.h"

#include "OrvaneCore/model/Orvane.h"

namespace orvane {

MenuBarLabel::MenuBarLabel(AppCoordinator& coordinator, MenuBarSources::Collaborators collaborators,
                           platform::TrayMenu::Availability trayAvailable, QObject* parent)
    : QObject(parent), sources_(coordinator, std::move(collaborators)),
      tray_(
          symbolName, Orvane::appName(), [this] { return sources_.items(); }, std::move(trayAvailable)) {}

} // namespace orvane
