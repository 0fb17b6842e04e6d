#pragma once
// What a rack module shows of its family besides the controls: the title, the hidden state and
// its opacity, the group badges (every group path holding a variant, in Finder order), the tag
// badges with their overflow, the ring and LED, and the tooltips of the module and "Insérer".

#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace orvane {

class FavoriteGroupsStore;

struct RackModuleContent {
    // Component key → the ids of the groups holding it; made again when the groups change, so a
    // module's badges need no scan of every group. Each key heads a chain of entries in one array,
    // which spares a list per key; entry 0 ends every chain.
    struct GroupIndex {
        struct Entry {
            QUuid group;
            qsizetype next = 0;
        };
        QHash<QString, qsizetype> heads;
        QList<Entry> entries{Entry{}};
    };

    struct Ring {
        qreal width = 0;
        qreal opacity = 0;
        bool operator==(const Ring&) const = default;
    };

    static constexpr int shownTags = 4;

    PluginFamily family{};
    std::optional<HiddenItemsStore::Reason> hidden{};
    QStringList groupPaths{};

    static GroupIndex groupIndex(const FavoriteGroupsStore& groups);
    static RackModuleContent make(const PluginFamily& family, const HiddenItemsStore& hiddenItems,
                                  const FavoriteGroupsStore& groups, const GroupIndex& index);

    AudioPlugin representative() const { return family.representative(); }
    QString title() const { return family.displayName(); }
    int displayVariantCount() const { return int(family.displayVariants().size()); }
    qreal opacity(bool hovering) const { return hidden ? (hovering ? 0.8 : 0.5) : 1.0; }
    static Ring ring(bool selected, bool hovering);

    // The first four tags.
    QStringList tagBadges() const;
    // "+n" when tags were left out.
    std::optional<QString> overflowText() const;
    QString overflowHelp() const;

    QString tooltip(const QString& dawDisplayName) const;
    QString insertHelp(const QString& dawDisplayName) const;
};

} // namespace orvane
