#pragma once
// The edition's menu-bar extra: the "puzzlepiece.extension.fill" tray icon whose menu is
// MenuBarContent, read afresh from the live objects each time it opens; where no tray exists,
// the same menu at the end of the library window's menu bar. Made once by the edition's program.

#include "OrvaneCore/shell/MenuBarSources.h"
#include "platform/ui/TrayMenu.h"

#include <QObject>

class QMenuBar;

namespace orvane {

class AppCoordinator;

class MenuBarLabel : public QObject {
    Q_OBJECT
public:
    static inline const QString symbolName = QStringLiteral("puzzlepiece.extension.fill");

    MenuBarLabel(AppCoordinator& coordinator, MenuBarSources::Collaborators collaborators,
                 platform::TrayMenu::Availability trayAvailable = {}, QObject* parent = nullptr);

    MenuBarSources& sources() { return sources_; }
    platform::TrayMenu& tray() { return tray_; }
    // The tray icon, when a tray exists.
    bool show() { return tray_.show(); }
    // The menu in the window's bar where no tray exists; null otherwise.
    QMenu* attachFallback(QMenuBar& bar) { return tray_.attachFallback(bar); }

private:
    MenuBarSources sources_;
    platform::TrayMenu tray_;
};

} // namespace orvane
