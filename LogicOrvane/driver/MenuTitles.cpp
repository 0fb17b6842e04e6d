/*
 * Reduces the titles of menu items to texts, keys and word lists, and checks those keys against
 * the aliases of a plug-in or the labels of channel variants. The functions keep no state.
 */
#include "LogicOrvane/driver/MenuTitles.h"

#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "OrvaneCore/model/TextNormalization.h"

namespace orvane::logic {

std::optional<QString> nonEmptyTitle(const AXNode& element) {
    auto title = element.title();
    if (title && !title->isEmpty())
        return title;
    return std::nullopt;
}

QString keyOfTitle(const AXNode& element) {
    const auto title = element.title();
    return title ? alphanumericKey(*title) : QString();
}

// A channel variant's title: Mono, Stereo, surround and the like, in any language.
bool isChannelVariantKey(const QString& key) {
    // Containment is enough: a key that merely includes one of a label's keys counts as a variant
    // too.
    for (const LogicLabel label : {LogicLabel::mono, LogicLabel::stereo, LogicLabel::formatVariant}) {
        for (const QString& variant : LogicLabel(label).matchKeys()) {
            if (key.contains(variant))
                return true;
        }
    }
    return false;
}

// The index found in items.keys is used on items.titled, so both lists must run in the same order.
// An earlier alias wins even when a later one matches an item higher up.
std::optional<AXNode> exactKeyedMatch(const QStringList& aliases, const KeyedMenuItems& items) {
    for (const QString& alias : aliases) {
        if (const auto index = bestPluginNameMatchIndex(alias, items.keys))
            return items.titled[*index];
    }
    return std::nullopt;
}

// The words of each name, which the approximate matches compare.
QList<QStringList> wordsOf(const QStringList& names) {
    QList<QStringList> words;
    words.reserve(names.size());
    for (const QString& name : names)
        words << nameWords(name);
    return words;
}

} // namespace orvane::logic
