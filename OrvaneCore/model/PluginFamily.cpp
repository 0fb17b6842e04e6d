/*
 * Groups plug-in records into families by family key and answers how a family is shown. group()
 * orders the variants, keeps those that match, and records the key of a preferred member;
 * representative() later uses that key to choose the member that stands for the family. The
 * display and label methods build on formats(), variant() and representative(), and recompute
 * their answers from the lists at each call.
 */
#include "OrvaneCore/model/PluginFamily.h"

#include "OrvaneCore/model/PluginFormatPreference.h"
#include "OrvaneCore/model/PluginOrdering.h"
#include "OrvaneCore/model/PluginVariant.h"

#include <QHash>
#include <QHashFunctions>
#include <algorithm>
#include <vector>

namespace orvane {

// Families without a match are dropped, but a kept family still holds all its variants, with the
// matching ones listed apart. An empty matching predicate accepts every member.
QList<PluginFamily> PluginFamily::group(const QList<AudioPlugin>& plugins, const Predicate& matching,
                                        const Predicate& preference) {
    // Each record is copied once, into its family: first the members' positions, by family.
    QHash<QString, qsizetype> familyOf;
    familyOf.reserve(plugins.size());
    QList<QString> keys; // in order of first appearance
    std::vector<qsizetype> family(plugins.size());
    std::vector<qsizetype> sizes;
    // Gives each record a family index and counts the members. Records with keys A, B, A give
    // indexes 0, 1, 0 and sizes 2, 1.
    for (qsizetype i = 0; i < plugins.size(); ++i) {
        QString key = plugins[i].familyKey();
        const auto found = familyOf.constFind(key);
        if (found != familyOf.cend()) {
            family[i] = *found;
            ++sizes[*found];
            continue;
        }
        // The key count before the append is the new family's index, so both uses must come before
        // the key is moved into the list.
        family[i] = keys.size();
        familyOf.insert(key, keys.size());
        keys.append(std::move(key));
        sizes.push_back(1);
    }
    std::vector<QList<AudioPlugin>> members(keys.size());
    for (qsizetype f = 0; f < keys.size(); ++f)
        members[f].reserve(sizes[f]);
    for (qsizetype i = 0; i < plugins.size(); ++i)
        members[family[i]].append(plugins[i]);

    QList<PluginFamily> families;
    families.reserve(keys.size());
    for (qsizetype f = 0; f < keys.size(); ++f) {
        // Ordering comes before filtering, so the matching list keeps the variants' order and its
        // first member is meaningful.
        QList<AudioPlugin> variants = PluginOrdering::variantOrder(std::move(members[f]));
        QList<AudioPlugin> matched;
        if (matching) {
            for (const AudioPlugin& variant : std::as_const(variants)) {
                if (matching(variant))
                    matched.append(variant);
            }
            if (matched.isEmpty())
                continue;
        } else {
            matched = variants;
        }
        // Name and manufacturer come from the first AU member, else from the first variant; there
        // is one, since every key came from a record.
        const auto au = std::find_if(variants.cbegin(), variants.cend(),
                                     [](const AudioPlugin& variant) { return variant.format == PluginFormat::au; });
        const AudioPlugin& primary = au != variants.cend() ? *au : variants.first();
        std::optional<QString> preferredKey;
        if (preference) {
            // Searches the matching members only, so the preferred key can never name a variant
            // that was filtered out.
            const auto accepted = std::find_if(matched.cbegin(), matched.cend(), preference);
            if (accepted != matched.cend())
                preferredKey = accepted->componentKey();
        }
        // Both values are copied before the variants are moved below, because primary refers to an
        // element of that list.
        QString baseName = primary.baseName();
        QString manufacturer = primary.manufacturer;
        families.append(PluginFamily{.id = std::move(keys[f]),
                                     .baseName = std::move(baseName),
                                     .manufacturer = std::move(manufacturer),
                                     .variants = std::move(variants),
                                     .matching = std::move(matched),
                                     .preferredKey = std::move(preferredKey)});
    }
    return PluginOrdering::familyOrder(std::move(families));
}

QString PluginFamily::displayName() const {
    // A lone member shows its full name; several share the base name. The empty test keeps first()
    // from running on an empty list.
    return variants.size() >= 2 || variants.isEmpty() ? baseName : variants.first().name;
}

// The result follows the order of allCases, not that of the variants, and holds each format once.
QList<PluginFormat> PluginFamily::formats() const {
    QList<PluginFormat> present;
    for (const PluginFormat format : PluginFormat::allCases) {
        if (std::any_of(variants.cbegin(), variants.cend(), [&](const AudioPlugin& v) { return v.format == format; }))
            present.append(format);
    }
    return present;
}

QList<PluginFormat> PluginFamily::formats(const std::optional<QString>& variantCode) const {
    QList<PluginFormat> present;
    for (const PluginFormat format : PluginFormat::allCases) {
        if (variant(variantCode, format))
            present.append(format);
    }
    return present;
}

// Tries the preferred key among the matching members, then the stored variant if it matches or
// nothing does, and last the first matching member.
AudioPlugin PluginFamily::representative() const {
    // Most families have one member, which every rule below would choose.
    if (variants.size() == 1)
        return variants.first();
    if (preferredKey) {
        for (const AudioPlugin& member : matching) {
            if (member.componentKey() == *preferredKey)
                return member;
        }
    }
    AudioPlugin chosen = storedVariant();
    const QString chosenKey = chosen.componentKey();
    if (matching.isEmpty() || std::any_of(matching.cbegin(), matching.cend(), [&](const AudioPlugin& member) {
            return member.componentKey() == chosenKey;
        }))
        return chosen;
    return matching.first();
}

std::optional<AudioPlugin> PluginFamily::variant(const std::optional<QString>& variantCode, PluginFormat format) const {
    for (const AudioPlugin& member : variants) {
        // Members without a variant code are found by passing an empty optional, since two empty
        // optionals compare equal.
        if (member.format == format && member.variantCode() == variantCode)
            return member;
    }
    return std::nullopt;
}

// Shows one member per variant code when the family has several formats, and every variant when it
// has one. With codes X in AU and VST2 and Y in VST2 only, an AU representative gives X in AU,
// while Y takes the format chosen by the preference.
QList<AudioPlugin> PluginFamily::displayVariants() const {
    const QList<PluginFormat> present = formats();
    if (present.size() < 2)
        return variants;
    const PluginFormat representativeFormat = representative().format;
    QList<std::optional<QString>> handled;
    QList<AudioPlugin> shown;
    for (const AudioPlugin& member : variants) {
        const std::optional<QString> code = member.variantCode();
        if (handled.contains(code))
            continue;
        handled.append(code);
        std::optional<AudioPlugin> pick = variant(code, representativeFormat);
        if (!pick) {
            // The representative's format lacks this code, so the choice is made among the formats
            // that do have it.
            const std::optional<PluginFormat> format = PluginFormatPreference::shared().preferredFormat(formats(code));
            if (format)
                pick = variant(code, *format);
        }
        if (pick)
            shown.append(*pick);
    }
    return shown;
}

// Adds the code in brackets when the label alone would not tell members apart.
QString PluginFamily::channelLabel(const AudioPlugin& member) const {
    const std::optional<QString> code = member.variantCode();
    if (!code)
        return member.name;
    const QString label = PluginVariant::label(*code);
    qsizetype sharing = 0;
    QList<QString> sharingCodes;
    for (const AudioPlugin& other : variants) {
        const std::optional<QString> otherCode = other.variantCode();
        if (!otherCode || PluginVariant::label(*otherCode) != label)
            continue;
        ++sharing;
        if (!sharingCodes.contains(*otherCode))
            sharingCodes.append(*otherCode);
    }
    // With one format, each member sharing the label counts. With several, the same code recurs
    // per format, so only distinct codes count: one code in AU and VST2 gives 1 and keeps the
    // plain label.
    const qsizetype count = formats().size() < 2 ? sharing : sharingCodes.size();
    return count >= 2 ? label + QStringLiteral(" (") + *code + u')' : label;
}

QString PluginFamily::variantLabel(const AudioPlugin& member) const {
    if (formats().size() < 2)
        return channelLabel(member);
    // A member without a code needs only its format; the others get the channel label first.
    if (member.variantCode())
        return channelLabel(member) + QStringLiteral(" · ") + member.format.label();
    return member.format.label();
}

std::optional<QString> PluginFamily::vst2OnlyNote(const AudioPlugin& member) const {
    // The note needs three things: several formats in the family, this code present in VST2 alone,
    // and a representative of another format.
    if (formats().size() < 2 || formats(member.variantCode()) != QList<PluginFormat>{PluginFormat::vst2} ||
        representative().format == PluginFormat::vst2)
        return std::nullopt;
    return channelLabel(member) + QStringLiteral(" : VST2 seulement");
}

size_t qHash(const PluginFamily& family, size_t seed) {
    seed = qHashMulti(seed, family.id, family.baseName, family.manufacturer);
    for (const QList<AudioPlugin>* members : {&family.variants, &family.matching}) {
        // Hashing each list's size marks where the variants end and the matching members begin.
        seed = qHashMulti(seed, members->size());
        for (const AudioPlugin& member : *members)
            seed = qHashMulti(seed, member);
    }
    // The flag keeps a missing key distinct from an empty one.
    return family.preferredKey ? qHashMulti(seed, true, *family.preferredKey) : qHashMulti(seed, false);
}

} // namespace orvane
