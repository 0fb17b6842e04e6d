#pragma once
// One entry of a menu, described without widgets so that the core's menu functions can be tested
// as plain lists: buttons, toggles, pickers, submenus, sections, text lines and separators.
// MenuAdapter (platform/ui) turns a list of them into a QMenu.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace orvane::platform {

struct MenuItem {
    enum class Kind { button, toggle, picker, submenu, section, text, separator };

    Kind kind = Kind::button;
    QString title{};
    bool enabled = true;
    bool checked = false;    // a toggle that is on, a picker's chosen option
    QString symbol{};        // an SF Symbols name, drawn by SymbolIcons
    QString help{};          // the tooltip
    QStringList shortcuts{}; // portable key sequences ("Ctrl+Q"), the first shown
    bool destructive = false;
    std::function<void()> action{}; // buttons, toggles and a picker's options
    QList<MenuItem> children{};     // a submenu's or a section's items, a picker's options

    static MenuItem button(const QString& title, std::function<void()> action, QStringList shortcuts = {});
    static MenuItem toggle(const QString& title, bool checked, std::function<void()> action);
    static MenuItem picker(const QString& title, QList<MenuItem> options);
    static MenuItem submenu(const QString& title, QList<MenuItem> children);
    static MenuItem section(const QString& title, QList<MenuItem> children);
    static MenuItem text(const QString& title);
    static MenuItem separator();
};

} // namespace orvane::platform
