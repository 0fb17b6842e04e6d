/*
 * Applies manual merges, separations and manufacturer groupings to four tables loaded from the
 * user defaults at construction. Each operation copies the tables with fields(), edits the copy
 * and hands it to apply(), which adopts it, saves it and signals. merge() and aliasManufacturer()
 * consult their static refusal first, so a thrown MergeError leaves the tables as they were.
 * Plug-ins are filed by component key, manufacturers by FormatMatcher::manufacturerKey().
 */
#include "OrvaneCore/matching/FormatLinkStore.h"

#include "OrvaneCore/matching/FormatMatcher.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"
#include "platform/text/StandardStringOrder.h"

#include <QThread>
#include <QVariantMap>
#include <algorithm>

namespace orvane {

namespace {

using platform::UserDefaults;

QSet<QString> readTextSet(const UserDefaults& defaults, const QString& key) {
    QSet<QString> texts;
    for (const QVariant& element : defaults.arrayElements(key, UserDefaults::Type::String))
        texts.insert(element.toString());
    return texts;
}

QVariantMap stored(const QHash<QString, QString>& map) {
    QVariantMap values;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        values.insert(entry.key(), entry.value());
    return values;
}

// A native device does not count, even when its format reads as Audio Unit.
bool hasAudioUnit(const PluginFamily& card) {
    return std::any_of(card.variants.cbegin(), card.variants.cend(), [](const AudioPlugin& variant) {
        return variant.format == PluginFormat::au && !variant.isNativeDAWPlugin;
    });
}

bool hasNativeDevice(const PluginFamily& card) {
    return std::any_of(card.variants.cbegin(), card.variants.cend(),
                       [](const AudioPlugin& variant) { return variant.isNativeDAWPlugin; });
}

QString nativeRefusal() {
    return QStringLiteral("les plugins natifs ") + French::de(Orvane::driver()->shortName()) +
           QStringLiteral(" n'ont qu'un format");
}

QString label(const PluginFamily& card) {
    return French::quoted(card.displayName());
}

// The card with an Audio Unit, else the second; and the other.
std::pair<const PluginFamily&, const PluginFamily&> targetAndSource(const PluginFamily& first,
                                                                    const PluginFamily& second) {
    // When neither card has an Audio Unit the second one is the target. The pair holds references
    // to the arguments, so both cards must outlive it.
    if (hasAudioUnit(first))
        return {first, second};
    return {second, first};
}

} // namespace

FormatLinkStore::FormatLinkStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), links_(defaults.stringDictionaryEntries(linksKey)),
      splits_(readTextSet(defaults, splitsKey)),
      manufacturerAliases_(defaults.stringDictionaryEntries(manufacturerAliasesKey)),
      manufacturerDisplayNames_(defaults.stringDictionaryEntries(manufacturerDisplayNamesKey)) {}

FormatLinkStore& FormatLinkStore::shared() {
    return platform::SharedInstance<FormatLinkStore>::get();
}

std::unique_ptr<FormatLinkStore> FormatLinkStore::makeShared() {
    return std::make_unique<FormatLinkStore>(UserDefaults::standard());
}

std::optional<QString> FormatLinkStore::mergeRefusal(const PluginFamily& first, const PluginFamily& second) {
    // The checks run from the general to the particular, and the first that applies gives the
    // message. The comparison of variants comes last and relies on at most one card having an
    // Audio Unit.
    if (first.id == second.id)
        return QStringLiteral("c'est la même carte");
    if (hasNativeDevice(first) || hasNativeDevice(second))
        return nativeRefusal();
    if (hasAudioUnit(first) && hasAudioUnit(second))
        return QStringLiteral("les deux cartes ont un Audio Unit : ce ne sont pas deux formats du même plugin");
    const auto [target, source] = targetAndSource(first, second);
    for (const AudioPlugin& s : source.variants) {
        for (const AudioPlugin& t : target.variants) {
            // A clash needs the same format and the same code. A mono VST3 can join a card that
            // has only a stereo VST3, but two VST3 variants without a code clash, since two empty
            // optionals compare equal.
            if (t.format != s.format || t.variantCode() != s.variantCode())
                continue;
            QString reason = label(target) + QStringLiteral(" a déjà une version ") + s.format.label();
            if (s.variantCode())
                reason += u' ' + source.channelLabel(s);
            return reason;
        }
    }
    return std::nullopt;
}

QString FormatLinkStore::merge(const PluginFamily& first, const PluginFamily& second) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (const std::optional<QString> refusal = mergeRefusal(first, second))
        throw MergeError{*refusal};
    const auto [target, source] = targetAndSource(first, second);
    Fields next = fields();
    for (const AudioPlugin& variant : source.variants) {
        // The anchor is sought in four steps: an Audio Unit with the same code, any Audio Unit,
        // any member with the same code, then the first member. A mono VST3 links to the mono
        // Audio Unit if there is one, else to the stereo one. The last step needs a target with at
        // least one variant.
        const QList<AudioPlugin>& members = target.variants;
        const auto isAU = [](const AudioPlugin& t) { return t.format == PluginFormat::au; };
        const auto sameCode = [&](const AudioPlugin& t) { return t.variantCode() == variant.variantCode(); };
        auto anchor = std::find_if(members.cbegin(), members.cend(),
                                   [&](const AudioPlugin& t) { return isAU(t) && sameCode(t); });
        if (anchor == members.cend())
            anchor = std::find_if(members.cbegin(), members.cend(), isAU);
        if (anchor == members.cend())
            anchor = std::find_if(members.cbegin(), members.cend(), sameCode);
        if (anchor == members.cend())
            anchor = members.cbegin();
        // The insertion replaces an earlier link of the variant, and removing its split cancels an
        // earlier separation. Otherwise the key would stand in both tables with opposite meanings.
        next.links.insert(variant.componentKey(), anchor->componentKey());
        next.splits.remove(variant.componentKey());
    }
    apply(std::move(next));
    QStringList formats;
    for (const PluginFormat format : source.formats())
        formats << format.label();
    return label(source) + QStringLiteral(" (") + formats.join(QStringLiteral(", ")) +
           QStringLiteral(") fusionné avec ") + label(target) + u'.';
}

QString FormatLinkStore::split(const PluginFamily& card) {
    Q_ASSERT(platform::MainThread::isCurrent());
    Fields next = fields();
    QStringList separated;
    QSet<QString> cardKeys;
    for (const AudioPlugin& variant : card.variants) {
        const QString key = variant.componentKey();
        // Recorded before the Audio Units are skipped: they are the usual anchors, and the loop
        // over the links below must recognise them as targets.
        cardKeys.insert(key);
        if (variant.format == PluginFormat::au)
            continue;
        next.links.remove(key);
        next.splits.insert(key);
        separated << French::quoted(variant.name) + QStringLiteral(" (") + variant.format.label() + u')';
    }
    // Catches links that point at this card from variants absent from its list. They become splits
    // too, though the returned sentence names only the card's own variants.
    for (auto link = next.links.begin(); link != next.links.end();) {
        if (cardKeys.contains(link.value())) {
            // The key is copied into the splits before the erase destroys it. erase() returns the
            // next position, so the iterator advances only in the other branch.
            next.splits.insert(link.key());
            link = next.links.erase(link);
        } else {
            ++link;
        }
    }
    apply(std::move(next));
    return QStringLiteral("Formats de ") + label(card) + QStringLiteral(" séparés : ") +
           separated.join(QStringLiteral(", ")) + u'.';
}

std::optional<QString> FormatLinkStore::aliasRefusal(const QString& a, const QString& b) {
    const QString keyA = FormatMatcher::manufacturerKey(a);
    const QString keyB = FormatMatcher::manufacturerKey(b);
    // Compares keys, not spellings, so two spellings that reduce to one key need no alias. Two
    // names without a key also stop here, before the test for empty ones.
    if (keyA == keyB)
        return QStringLiteral("c'est le même fabricant");
    // A key of no name would file every maker without one under the other.
    if (keyA.isEmpty() || keyB.isEmpty())
        return QStringLiteral("fabricant sans nom");
    if (a == FormatMatcher::unknownVST2Manufacturer || b == FormatMatcher::unknownVST2Manufacturer)
        return French::quoted(FormatMatcher::unknownVST2Manufacturer) +
               QStringLiteral(" regroupe des plugins de fabricants différents");
    // A driver may have no native catalogue, in which case this rule does not apply.
    if (const std::shared_ptr<NativePluginCatalog> catalog = Orvane::driver()->nativeCatalog()) {
        const QString native = catalog->manufacturer();
        if (a == native || b == native)
            return nativeRefusal();
    }
    return std::nullopt;
}

QString FormatLinkStore::aliasManufacturer(const QString& a, const QString& b, bool aHasAudioUnits,
                                           bool bHasAudioUnits) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (const std::optional<QString> refusal = aliasRefusal(a, b))
        throw MergeError{*refusal};
    // Only when a alone has Audio Units does b move under a. With Audio Units on both sides or on
    // neither, a is filed under b.
    const bool keepA = aHasAudioUnits && !bHasAudioUnits;
    const QString& from = keepA ? b : a;
    const QString& to = keepA ? a : b;
    const QString fromKey = FormatMatcher::manufacturerKey(from);
    const QString toKey = FormatMatcher::manufacturerKey(to);
    Fields next = fields();
    // The entry goes from a key to a full spelling, and it overwrites an earlier alias or refusal
    // for the same key.
    next.manufacturerAliases.insert(fromKey, to);
    // If b was filed under a earlier and a now goes under b, the old entry is dropped. Kept, it
    // would make the two manufacturers point at each other.
    const auto reverse = next.manufacturerAliases.constFind(toKey);
    if (reverse != next.manufacturerAliases.cend() && FormatMatcher::manufacturerKey(*reverse) == fromKey)
        next.manufacturerAliases.remove(toKey);
    apply(std::move(next));
    return French::quoted(from) + QStringLiteral(" = ") + French::quoted(to) +
           QStringLiteral(" : même fabricant (plugins VST3/VST2 de ") + French::quoted(from) +
           QStringLiteral(" rangés sous ") + French::quoted(to) + QStringLiteral(").");
}

QString FormatLinkStore::removeManufacturerAlias(const ManufacturerAlias& alias) {
    Q_ASSERT(platform::MainThread::isCurrent());
    Fields next = fields();
    // An empty text is stored instead of removing the entry, because a missing key would say
    // nothing about the user's refusal and an automatic grouping could return.
    next.manufacturerAliases.insert(alias.fromKey, QString());
    apply(std::move(next));
    return French::quoted(alias.from) + QStringLiteral(" n'est plus regroupé avec ") + French::quoted(alias.to) + u'.';
}

QString FormatLinkStore::setManufacturerDisplayName(const QString& name, const QStringList& spellings) {
    Q_ASSERT(platform::MainThread::isCurrent());
    Fields next = fields();
    QStringList quoted;
    // The name is stored once per manufacturer key, so spellings that share a key share one entry,
    // although the sentence quotes each of them.
    for (const QString& spelling : spellings) {
        next.manufacturerDisplayNames.insert(FormatMatcher::manufacturerKey(spelling), name);
        quoted << French::quoted(spelling);
    }
    apply(std::move(next));
    return QStringLiteral("Fabricant affiché : ") + French::quoted(name) + QStringLiteral(" pour ") +
           quoted.join(QStringLiteral(", ")) + u'.';
}

FormatLinkStore::Fields FormatLinkStore::fields() const {
    // The order must follow the members of Fields: three of the four have the same type, so a swap
    // would compile and mix up the tables.
    return {links_, splits_, manufacturerAliases_, manufacturerDisplayNames_};
}

void FormatLinkStore::apply(Fields next) {
    // Compared before the moves, while the members still hold the old values. The result governs
    // only the signal: the settings are written even when nothing changed.
    const bool different = next != fields();
    links_ = std::move(next.links);
    splits_ = std::move(next.splits);
    manufacturerAliases_ = std::move(next.manufacturerAliases);
    manufacturerDisplayNames_ = std::move(next.manufacturerDisplayNames);
    // One write of the settings for the four tables.
    defaults_.set(
        QVariantMap{{linksKey, stored(links_)},
                    {splitsKey, platform::StandardStringOrder::sorted(QStringList(splits_.cbegin(), splits_.cend()))},
                    {manufacturerAliasesKey, stored(manufacturerAliases_)},
                    {manufacturerDisplayNamesKey, stored(manufacturerDisplayNames_)}});
    // Emitted last, when the members and the settings both hold the new tables, so a listener can
    // read either.
    if (different)
        emit changed();
}

} // namespace orvane
