/*
 * Groups the maker spellings that a run's aliases connect and renames plug-ins to each group's
 * shown name. The constructor first joins the manufacturer keys of all aliases into sets, then
 * files the spellings of aliases and plug-ins under each set's root, and finally turns each set
 * with two or more distinct keys into a group. It leaves behind the sorted groups and
 * displayByKey; renaming reads displayByKey alone, by way of shownName().
 */
#include "OrvaneCore/matching/ManufacturerGroups.h"

#include "OrvaneCore/matching/FormatMatcher.h"
#include "platform/text/LocalizedCollator.h"
#include "platform/text/StandardStringOrder.h"

#include <algorithm>

namespace orvane {

namespace {

// Sets of manufacturer keys joined by the aliases.
class KeyUnion {
public:
    bool contains(const QString& key) const { return parents_.contains(key); }

    // Climbs from parent to parent until a key that is its own parent; a key never joined comes
    // back as it is. After join(a, b) and join(b, c) the chain is a -> b -> c, so root(a) is c.
    QString root(QString key) const {
        for (auto parent = parents_.constFind(key); parent != parents_.cend() && *parent != key;
             parent = parents_.constFind(key))
            key = *parent;
        return key;
    }

    void join(const QString& a, const QString& b) {
        if (!parents_.contains(a))
            parents_.insert(a, a);
        if (!parents_.contains(b))
            parents_.insert(b, b);
        const QString rootA = root(a);
        const QString rootB = root(b);
        // Until here rootA was its own parent; overwriting that link hangs its whole set under
        // rootB.
        if (rootA != rootB)
            parents_.insert(rootA, rootB);
    }

private:
    QHash<QString, QString> parents_;
};

// The spellings of one set, each with its number of plug-ins, in the order first met.
struct Spellings {
    QStringList order;
    QHash<QString, int> counts;

    // A count of 0 still registers the spelling, so a name known only from an alias can become a
    // member.
    void add(const QString& spelling, int count) {
        auto found = counts.find(spelling);
        if (found == counts.end()) {
            order << spelling;
            counts.insert(spelling, count);
        } else {
            *found += count;
        }
    }
};

struct Member {
    QString key{};
    QString spelling{};
    int count = 0;
};

// Spellings sharing a manufacturer key become one member: the most frequent spelling, ties to
// the first in plain order, carrying the sum of their counts.
QList<Member> foldedMembers(const Spellings& spellings) {
    QList<Member> members;
    QHash<QString, QStringList> byKey;
    for (const QString& spelling : spellings.order) {
        const QString key = FormatMatcher::manufacturerKey(spelling);
        if (!byKey.contains(key))
            members.append(Member{.key = key});
        byKey[key] << spelling;
    }
    for (Member& member : members) {
        // Starts below zero so that a spelling without plug-ins is still taken. Two spellings of
        // one key with 3 and 2 plug-ins give one member named after the first, with count 5.
        int best = -1;
        for (const QString& spelling : platform::StandardStringOrder::sorted(byKey.value(member.key))) {
            const int count = spellings.counts.value(spelling);
            member.count += count;
            if (count > best) {
                best = count;
                member.spelling = spelling;
            }
        }
    }
    return members;
}

} // namespace

ManufacturerGroups::ManufacturerGroups(const QList<ManufacturerAlias>& aliases, const QList<AudioPlugin>& plugins,
                                       const QHash<QString, QString>& displayNames) {
    if (aliases.isEmpty())
        return;

    KeyUnion keys;
    for (const ManufacturerAlias& alias : aliases)
        keys.join(alias.fromKey, FormatMatcher::manufacturerKey(alias.to));

    QStringList roots;
    QHash<QString, Spellings> sets;
    // Usable only once all joins are done, since a later join could change a set's root. The roots
    // are listed in the order first met because a QHash has no order of its own to build the
    // groups in.
    const auto setOf = [&](const QString& key) -> Spellings& {
        const QString root = keys.root(key);
        if (!sets.contains(root))
            roots << root;
        return sets[root];
    };
    for (const ManufacturerAlias& alias : aliases) {
        Spellings& set = setOf(alias.fromKey);
        set.add(alias.from, 0);
        set.add(alias.to, 0);
    }
    // Few spellings among many plug-ins: each key is computed once.
    QHash<QString, QString> keyOfSpelling;
    for (const AudioPlugin& plugin : plugins) {
        if (plugin.isNativeDAWPlugin)
            continue;
        const QString& spelling = plugin.listedManufacturer();
        auto key = keyOfSpelling.find(spelling);
        if (key == keyOfSpelling.end())
            key = keyOfSpelling.insert(spelling, FormatMatcher::manufacturerKey(spelling));
        if (keys.contains(*key))
            setOf(*key).add(spelling, 1);
    }

    for (const QString& root : roots) {
        QList<Member> members = foldedMembers(sets.value(root));
        // An alias between two spellings of the same key leaves a single member, which makes no
        // group.
        if (members.size() < 2)
            continue;
        ManufacturerGroup group;
        // Filled before the sort, whose comparison reads these counts.
        for (const Member& member : members)
            group.counts.insert(member.spelling, member.count);
        std::stable_sort(members.begin(), members.end(), [&](const Member& a, const Member& b) {
            return spellingPrecedes(a.spelling, b.spelling, group.counts);
        });
        for (const Member& member : members)
            group.members << member.spelling;

        group.displayName = members.first().spelling;
        // The first member, in display order, with a usable choice decides. The choice is compared
        // by key and the member's own spelling is shown, not the stored text; a choice naming a
        // maker outside this group is passed over and the default stays.
        for (const Member& member : members) {
            const auto chosen = displayNames.constFind(member.key);
            if (chosen == displayNames.cend())
                continue;
            const QString chosenKey = FormatMatcher::manufacturerKey(*chosen);
            const auto named = std::find_if(members.cbegin(), members.cend(),
                                            [&](const Member& other) { return other.key == chosenKey; });
            if (named != members.cend()) {
                group.displayName = named->spelling;
                group.isChosen = true;
                break;
            }
        }
        std::copy_if(aliases.cbegin(), aliases.cend(), std::back_inserter(group.aliases),
                     [&](const ManufacturerAlias& alias) { return keys.root(alias.fromKey) == root; });
        for (const Member& member : members)
            displayByKey.insert(member.key, group.displayName);
        groups.append(std::move(group));
    }

    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    std::stable_sort(groups.begin(), groups.end(), [&](const ManufacturerGroup& a, const ManufacturerGroup& b) {
        return collator.lessThan(a.displayName, b.displayName);
    });
}

std::optional<ManufacturerGroup> ManufacturerGroups::group(const QString& name) const {
    const auto found = std::find_if(groups.cbegin(), groups.cend(),
                                    [&](const ManufacturerGroup& group) { return group.displayName == name; });
    return found != groups.cend() ? std::optional(*found) : std::nullopt;
}

AudioPlugin ManufacturerGroups::applyingDisplayName(const AudioPlugin& plugin) const {
    if (plugin.isNativeDAWPlugin)
        return plugin;
    const std::optional<QString> shown = shownName(plugin.manufacturer);
    if (!shown)
        return plugin;
    AudioPlugin renamed = plugin;
    rename(renamed, *shown);
    return renamed;
}

void ManufacturerGroups::applyDisplayNames(QList<AudioPlugin>& plugins) const {
    // Makers that need no renaming are remembered too, as an empty optional.
    QHash<QString, std::optional<QString>> shownNames;
    for (AudioPlugin& plugin : plugins) {
        if (plugin.isNativeDAWPlugin)
            continue;
        auto shown = shownNames.constFind(plugin.manufacturer);
        if (shown == shownNames.cend())
            shown = shownNames.insert(plugin.manufacturer, shownName(plugin.manufacturer));
        if (*shown)
            rename(plugin, **shown);
    }
}

// Empty also when the plug-in already bears the shown name, so applying the names a second time
// changes nothing.
std::optional<QString> ManufacturerGroups::shownName(const QString& manufacturer) const {
    const auto shown = displayByKey.constFind(FormatMatcher::manufacturerKey(manufacturer));
    if (shown == displayByKey.cend() || *shown == manufacturer)
        return std::nullopt;
    return *shown;
}

void ManufacturerGroups::rename(AudioPlugin& plugin, const QString& shown) {
    // The family key is read before the maker changes.
    if (!plugin.familyKeyOverride && plugin.variantCode())
        plugin.familyKeyOverride = plugin.familyKey();
    // Set once: a later renaming keeps the first spelling.
    if (!plugin.sourceManufacturer)
        plugin.sourceManufacturer = plugin.manufacturer;
    plugin.manufacturer = shown;
}

bool ManufacturerGroups::spellingPrecedes(const QString& a, const QString& b, const QHash<QString, int>& counts) {
    // A spelling missing from `counts` weighs 0. With 3 plug-ins against 1 the count decides; with
    // 2 against 2 the collator does.
    const int countA = counts.value(a, 0);
    const int countB = counts.value(b, 0);
    if (countA != countB)
        return countA > countB;
    return platform::LocalizedCollator::current().lessThan(a, b);
}

} // namespace orvane
