/*
 * Builds menu entries with designated initializers, so a field that a factory does not name keeps
 * its default from the struct.
 */
#include "platform/MenuItem.h"

namespace orvane::platform {

MenuItem MenuItem::button(const QString& title, std::function<void()> action, QStringList shortcuts) {
    return {.kind = Kind::button, .title = title, .shortcuts = std::move(shortcuts), .action = std::move(action)};
}

MenuItem MenuItem::toggle(const QString& title, bool checked, std::function<void()> action) {
    return {.kind = Kind::toggle, .title = title, .checked = checked, .action = std::move(action)};
}

// The picker itself carries no check and no action: the chosen option is the child whose own
// checked is true.
MenuItem MenuItem::picker(const QString& title, QList<MenuItem> options) {
    return {.kind = Kind::picker, .title = title, .children = std::move(options)};
}

MenuItem MenuItem::submenu(const QString& title, QList<MenuItem> children) {
    return {.kind = Kind::submenu, .title = title, .children = std::move(children)};
}

MenuItem MenuItem::section(const QString& title, QList<MenuItem> children) {
    return {.kind = Kind::section, .title = title, .children = std::move(children)};
}

MenuItem MenuItem::text(const QString& title) {
    // Disabled and without an action, as the entry only shows its title.
    return {.kind = Kind::text, .title = title, .enabled = false};
}

MenuItem MenuItem::separator() {
    return {.kind = Kind::separator};
}

} // namespace orvane::platform
