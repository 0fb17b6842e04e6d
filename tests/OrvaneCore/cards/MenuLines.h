#pragma once
// A menu description as indented lines, so a test compares a whole menu at once:
// "## section", "submenu >", "toggle [x]", "button {symbol}", "= text line", "---"; " (off)" marks
// a disabled item and "? help" follows an item that has a help text.

#include "platform/MenuItem.h"

#include <QList>
#include <QStringList>
#include <string>

namespace orvane::testing {

inline void appendMenuLines(const QList<platform::MenuItem>& items, const QString& indent, QStringList& lines) {
    using Kind = platform::MenuItem::Kind;
    for (const platform::MenuItem& item : items) {
        QString line = indent;
        switch (item.kind) {
        case Kind::separator:
            line += "---";
            break;
        case Kind::section:
            line += "## " + item.title;
            break;
        case Kind::submenu:
        case Kind::picker:
            line += item.title + " >";
            break;
        case Kind::toggle:
            line += item.title + (item.checked ? " [x]" : " [ ]");
            break;
        case Kind::text:
            line += "= " + item.title;
            break;
        case Kind::button:
            line += item.title;
            break;
        }
        if (!item.symbol.isEmpty())
            line += " {" + item.symbol + "}";
        if (!item.enabled && item.kind != Kind::text) // text lines are never selectable
            line += " (off)";
        if (!item.help.isEmpty())
            line += " ? " + item.help;
        lines.append(line);
        appendMenuLines(item.children, indent + "  ", lines);
    }
}

inline QStringList menuLines(const QList<platform::MenuItem>& items) {
    QStringList lines;
    appendMenuLines(items, QString(), lines);
    return lines;
}

// Lines joined for readable failures.
inline std::string joinedLines(const QStringList& lines) {
    return lines.join(u'\n').toStdString();
}
inline std::string menuText(const QList<platform::MenuItem>& items) {
    return joinedLines(menuLines(items));
}

// The item at a path of titles through submenus and sections; null when there is none.
inline const platform::MenuItem* menuItem(const QList<platform::MenuItem>& items, const QStringList& path) {
    for (const platform::MenuItem& item : items) {
        if (item.title != path.first())
            continue;
        return path.size() == 1 ? &item : menuItem(item.children, path.mid(1));
    }
    return nullptr;
}

} // namespace orvane::testing
