#pragma once
// What the hidden-items window shows, computed from the library's plug-ins and the hidden-items
// store alone: the four sections with their rows and details, the footer's summary, and the
// action behind each row's "Réafficher". The window's widgets only draw it.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginType.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

class HiddenItemsStore;
class PluginLibrary;

struct HiddenItemsContent {
    enum class Section { types, manufacturers, plugins, uadProfile };

    struct Row {
        Section section = Section::plugins;
        // The type's raw value, the manufacturer's name or the component key.
        QString id;
        QString title;
        std::optional<QString> detail;
        // Only for the types section.
        PluginType type = PluginType::unknown;

        bool operator==(const Row&) const = default;
    };

    QList<Row> types;
    QList<Row> manufacturers;
    QList<Row> plugins;
    QList<Row> uadProfile;
    QString summary;
    // Also whether the footer's "Tout réafficher" is enabled.
    bool isEmpty = true;

    // The summary counts the families of `all` none of whose plug-ins the store leaves visible.
    static HiddenItemsContent make(const QList<AudioPlugin>& all, const HiddenItemsStore& hidden);
    static HiddenItemsContent of(const PluginLibrary& library, const HiddenItemsStore& hidden);

    // "1 plugin", else "n plugins" (also for 0).
    static QString countText(int count);
    // "h plugin(s) masqué(s) sur t", singular for h below 2.
    static QString summaryText(int hiddenFamilies, int total);

    // The row's entry leaves the store, which saves.
    static void showAgain(HiddenItemsStore& hidden, const Row& row);
};

} // namespace orvane
