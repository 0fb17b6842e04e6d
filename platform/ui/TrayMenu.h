#pragma once
// A program's menu-bar extra: a system-tray icon of a symbol whose menu is rebuilt from its
// builder each time it opens, a left click opening the same menu. The icon is drawn in the colour
// the panel asks for, following it, else in the palette's text colour. Where no tray exists (GNOME
// without an AppIndicator extension, Xvfb, offscreen) the same menu goes to the end of a window's
// menu bar instead, under the same symbol. Kept for the program's life, with or without windows.

#include "platform/X11TrayColour.h"
#include "platform/ui/MenuAdapter.h"

#include <QMenu>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QMenuBar;
class QSystemTrayIcon;

namespace orvane::platform {

class TrayMenu : public QObject {
    Q_OBJECT
public:
    // Whether a tray exists; QSystemTrayIcon::isSystemTrayAvailable in the programs.
    using Availability = std::function<bool()>;

    TrayMenu(const QString& symbolName, const QString& toolTip, MenuAdapter::Builder build, Availability available = {},
             QObject* parent = nullptr);
    ~TrayMenu() override;

    // Asked again at each call.
    bool hasTray() const;
    // Shows the tray icon when a tray exists; false otherwise.
    bool show();
    // The tray's menu.
    QMenu& menu() { return menu_; }
    // Where no tray exists: the same menu as the last menu of `bar`, titled by the symbol. Does
    // nothing while a tray exists. The menu belongs to the bar.
    QMenu* attachFallback(QMenuBar& bar);

private:
    void drawTrayIcon();

    QString symbolName_;
    QString toolTip_;
    MenuAdapter::Builder build_;
    Availability available_;
    QMenu menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    X11TrayColour panel_;
};

} // namespace orvane::platform
