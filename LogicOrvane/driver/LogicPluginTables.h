#pragma once
// The constant tables of Logic Pro's own plug-ins: the 107 catalogue entries with their type and
// effect category, the other names some of them go by in Logic's menus and slots, the category
// names in the five interface languages and the submenus three of them hide in. Built once per
// process; the catalogue, the insertion's menu walk and the Logic capture read them.

#include "OrvaneCore/model/PluginType.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

class LogicPluginTables {
public:
    LogicPluginTables() = delete;

    struct Entry {
        QString name;
        PluginType type;                   // instrument, effect or midiProcessor
        std::optional<QString> category{}; // the English category name, effects only

        bool operator==(const Entry&) const = default;
    };

    // One of the effect categories, by its English name.
    struct Category {
        QString key;

        // The category whose key is exactly the text (case and accents count).
        static std::optional<Category> withKey(const std::optional<QString>& key);

        bool operator==(const Category&) const = default;
    };

    // A path of submenus: each step lists the titles accepted for it, in every language.
    using SubmenuPath = QList<QStringList>;

    // The effects category by category, then the instruments, then the MIDI effects.
    static const QList<Entry>& entries();
    // The 14 category keys in order.
    static const QStringList& categories();
    // The category's names, English first, then French, German, Spanish, Italian; the key alone
    // for a key outside the table.
    static QStringList categoryNames(const QString& key);
    // The name, then the other names it is recognised by.
    static QStringList displayNames(const QString& name);
    // The submenus to open inside the category's submenu before the plug-in's item.
    static const QHash<QString, SubmenuPath>& submenuPaths();
    // "Drum Machine Designer" or one of its other spellings, followed by anything, whatever the
    // case, spacing and punctuation.
    static bool isDrumMachineDesignerName(const QString& name);
};

} // namespace orvane::logic
