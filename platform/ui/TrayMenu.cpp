/*
 * Puts one builder's menu either in the system tray or, where no tray exists, in a window's menu
 * bar. Both entry points ask hasTray() first, so for a given answer just one of them acts. The
 * tray icon is created on the first successful show() and reused later, redrawn whenever the panel
 * colour changes.
 */
#include "platform/ui/TrayMenu.h"

#include "platform/ui/SymbolIcons.h"

#include <QApplication>
#include <QCursor>
#include <QMenuBar>
#include <QPalette>
#include <QSystemTrayIcon>

namespace orvane::platform {

namespace {

QIcon symbolIcon(const QString& name, int size, std::optional<QColor> color = std::nullopt) {
    return QIcon(SymbolIcons::pixmap(name, size, color.value_or(QApplication::palette().color(QPalette::WindowText)),
                                     qApp ? qApp->devicePixelRatio() : 1));
}

} // namespace

TrayMenu::TrayMenu(const QString& symbolName, const QString& toolTip, MenuAdapter::Builder build,
                   Availability available, QObject* parent)
    : QObject(parent), symbolName_(symbolName), toolTip_(toolTip), build_(std::move(build)),
      available_(available ? std::move(available) : [] { return QSystemTrayIcon::isSystemTrayAvailable(); }) {
    MenuAdapter::attach(menu_, build_);
    connect(&panel_, &X11TrayColour::changed, this, &TrayMenu::drawTrayIcon);
}

// Defined here because unique_ptr needs the complete QSystemTrayIcon, which the header only
// forward-declares.
TrayMenu::~TrayMenu() = default;

bool TrayMenu::hasTray() const {
    return available_();
}

bool TrayMenu::show() {
    if (!hasTray())
        return false;
    if (!tray_) {
        tray_ = std::make_unique<QSystemTrayIcon>();
        drawTrayIcon();
        tray_->setToolTip(toolTip_);
        // The tray icon does not own menu_; being declared after it, tray_ is destroyed first.
        tray_->setContextMenu(&menu_);
        connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                menu_.popup(QCursor::pos());
        });
    }
    tray_->show();
    return true;
}

void TrayMenu::drawTrayIcon() {
    // The panel's signal can arrive before show() has created the icon.
    if (tray_)
        tray_->setIcon(symbolIcon(symbolName_, 22, panel_.foreground()));
}

QMenu* TrayMenu::attachFallback(QMenuBar& bar) {
    if (hasTray())
        return nullptr;
    // No colour is passed, so the palette's text colour applies. Each call adds another menu.
    QMenu* menu = bar.addMenu(symbolIcon(symbolName_, 16), QString());
    menu->setToolTip(toolTip_);
    menu->menuAction()->setToolTip(toolTip_);
    MenuAdapter::attach(*menu, build_);
    return menu;
}

} // namespace orvane::platform
