/*
 * Turns folders of bundles into one list of records sorted by name. A scan lists the folders,
 * reads the bundles on the calling thread, makes records and collation keys on several threads,
 * then merges them with a stable sort. For each bundle, plugins() chooses between one record per
 * described component and a single legacy record completed from the registry snapshot. The text
 * helpers turn property list values into codes, names and versions, and give an empty, absent or
 * fallback value where the input does not fit.
 */
#include "OrvaneCore/library/PluginScanner.h"

#include "OrvaneCore/model/FourCharCode.h"
#include "platform/ComponentBundles.h"
#include "platform/SpreadWork.h"
#include "platform/text/LocalizedCollator.h"
#include "platform/text/TextTrimming.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

using platform::TextTrimming;

const QString& unknownManufacturer() {
    static const QString text = QStringLiteral("Inconnu");
    return text;
}

// Gives -1 for what is no digit of `base`: 'f' is 15 in base 16 but -1 in base 10. Only ASCII
// digits and letters count.
int digitValue(QChar c, int base) {
    int digit = -1;
    if (c >= u'0' && c <= u'9')
        digit = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'z')
        digit = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'Z')
        digit = c.unicode() - u'A' + 10;
    return digit < base ? digit : -1;
}

// Digits of `base` with an optional sign, nothing else; none on overflow of 64 bits.
std::optional<qint64> parseInteger(QStringView text, int base) {
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    // An empty text or a lone sign is no number.
    if (at == text.size())
        return std::nullopt;
    // The negative range reaches one further than the positive one, so 2^63 is a valid magnitude
    // only after a minus.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(text[at], base);
        // Tested before multiplying, so the product cannot wrap. In base 10, 922337203685477580
        // may be followed by 7 but not by 8, unless the number is negative.
        if (digit < 0 || magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    // Negated while still unsigned: the magnitude 2^63 has no positive qint64 to negate.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

// Decimal is tried first, so "10" is ten. "0x10203" fails as decimal at the x and is then read as
// hexadecimal, 66051; "1A" without a prefix gives 26 the same way.
std::optional<qint64> integerValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::QString: {
        const QString text = value.toString();
        if (const auto decimal = parseInteger(text, 10))
            return decimal;
        return parseInteger(QString(text).remove(QStringLiteral("0x")), 16);
    }
    default:
        return std::nullopt;
    }
}

// A list made only of strings, trimmed, empty ones dropped; empty when anything else.
QStringList cleanedTags(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QStringList tags;
    for (const QVariant& item : value.toList()) {
        // One item of another type discards the tags already gathered too.
        if (item.typeId() != QMetaType::QString)
            return {};
        const QString tag = TextTrimming::trimWhitespaceAndNewlines(item.toString());
        if (!tag.isEmpty())
            tags.append(tag);
    }
    return tags;
}

// What the records of one bundle have in common, worked out once by plugins() for both kinds of
// record.
struct BundleFacts {
    QString path;
    QUrl url;
    QString fileBaseName;
    QString name;
    std::optional<QString> identifier;
    std::optional<QString> version;
    PluginLocation location;
};

// The component's own values come first and the bundle's fill the gaps. The type code decides the
// type, and tags count only when the code gives unknown. The maker's code is the fallback
// manufacturer for a name without a "Maker:" part.
AudioPlugin componentRecord(const BundleFacts& bundle, const platform::ComponentBundle::Component& component) {
    const QString type = PluginScanner::codeText(component.type);
    const QString subtype = PluginScanner::codeText(component.subtype);
    const QString manufacturer = PluginScanner::codeText(component.manufacturer);
    const PluginScanner::SplitName split =
        PluginScanner::splitName(component.name ? *component.name : bundle.name, manufacturer);
    const QStringList tags = cleanedTags(component.tags);
    PluginType detected = PluginType::fromAUTypeName(type);
    if (detected == PluginType::unknown)
        detected = PluginType::fromTags(tags).value_or(PluginType::unknown);
    std::optional<QString> version = PluginScanner::versionText(component.version);
    if (!version)
        version = bundle.version;
    // The id joins the path and the three codes, as in "/a/X.component#aufx-abcd-Makr", which
    // tells the components of a bundle apart as long as their codes differ.
    return AudioPlugin{
        .id = bundle.path + u'#' + type + u'-' + subtype + u'-' + manufacturer,
        .name = split.name,
        .manufacturer = split.manufacturer,
        .detectedType = detected,
        .typeCode = type,
        .subtypeCode = subtype,
        .manufacturerCode = manufacturer,
        .version = version,
        .bundleURL = bundle.url,
        .bundleIdentifier = bundle.identifier,
        .location = bundle.location,
        .isLegacy = false,
        .tags = tags,
        .format = PluginFormat::au,
    };
}

// The id is the bare path, since no component codes are known from the bundle. Codes found in the
// registry go to `registryCodes`, not to the three code fields.
AudioPlugin legacyRecord(const BundleFacts& bundle, const RegisteredComponents& registered) {
    AudioPlugin plugin{
        .id = bundle.path,
        .version = bundle.version,
        .bundleURL = bundle.url,
        .bundleIdentifier = bundle.identifier,
        .location = bundle.location,
        .isLegacy = true,
        .format = PluginFormat::au,
    };
    if (const auto entry = registered.entry(bundle.name, bundle.fileBaseName)) {
        // Without a fallback, a registered name that has no maker before a colon gets the unknown
        // manufacturer text.
        const PluginScanner::SplitName split = PluginScanner::splitName(entry->fullName, {});
        plugin.name = split.name;
        plugin.manufacturer = split.manufacturer;
        plugin.detectedType = entry->type;
        plugin.registryCodes = entry->codes;
    } else {
        // Without a registry entry the bundle's name is kept whole, colon included, and the maker
        // comes from the identifier.
        plugin.name = bundle.name;
        plugin.manufacturer =
            PluginScanner::vendorFromBundleIdentifier(bundle.identifier).value_or(unknownManufacturer());
        plugin.detectedType = registered.type(bundle.name, bundle.fileBaseName);
    }
    return plugin;
}

struct Listing {
    QStringList bundlePaths;
    PluginLocation location;
};

std::vector<Listing> listed(const std::vector<PluginScanner::Directory>& directories) {
    std::vector<Listing> listings;
    for (const PluginScanner::Directory& directory : directories)
        listings.push_back({platform::ComponentBundles::list(directory.url.toLocalFile()), directory.location});
    return listings;
}

// A bundle of a listing, read, with the records and collation keys made of it.
struct Found {
    // Points into the Listing it was read from, so the listings must outlive the Found entries and
    // stay unmodified until the records are made.
    const QString* path;
    PluginLocation location;
    std::shared_ptr<const platform::ComponentBundle> bundle;
    std::vector<AudioPlugin> plugins;
    // Parallel to `plugins`: keys[i] sorts plugins[i].
    std::vector<platform::LocalizedCollator::SortKey> keys;
};

// Taken on this thread, which shares a scan's reads.
std::vector<Found> readBundles(const std::vector<Listing>& listings) {
    std::vector<Found> found;
    for (const Listing& listing : listings) {
        found.reserve(found.size() + std::size_t(listing.bundlePaths.size()));
        for (const QString& path : listing.bundlePaths) {
            // A plain absolute path is the one its file URL gives back.
            const bool plain = path.startsWith(u'/') && !path.startsWith(QStringLiteral("//"));
            std::shared_ptr<const platform::ComponentBundle> bundle = platform::ComponentBundles::read(
                plain ? path : QDir::cleanPath(QUrl::fromLocalFile(path).toLocalFile()));
            // Added even when the read gave nothing; sortedRecords() skips such entries.
            found.push_back({&path, listing.location, std::move(bundle), {}, {}});
        }
    }
    return found;
}

// Records and collation keys are made on several threads, each dropping the bundles it read.
std::vector<AudioPlugin> sortedRecords(std::vector<Found>& found, const RegisteredComponents& registered) {
    // Each call touches only its own element of `found`, so the threads need no lock between them.
    platform::SpreadWork::forEach(found.size(), 64, [&](std::size_t i) {
        Found& bundle = found[i];
        if (!bundle.bundle)
            return;
        bundle.plugins =
            PluginScanner::plugins(*bundle.bundle, QUrl::fromLocalFile(*bundle.path), bundle.location, registered);
        // The records are complete at this point, so the parsed bundle can go before the sort.
        bundle.bundle.reset();
        // Each thread collates with a collator of its own.
        const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
        bundle.keys.reserve(bundle.plugins.size());
        for (const AudioPlugin& plugin : bundle.plugins)
            bundle.keys.push_back(collator.sortKey(plugin.name));
    });

    // Pointers into vectors that no longer grow. Sorting swaps pairs of pointers rather than whole
    // records.
    std::vector<std::pair<const platform::LocalizedCollator::SortKey*, AudioPlugin*>> order;
    for (Found& bundle : found) {
        for (std::size_t i = 0; i < bundle.plugins.size(); ++i)
            order.emplace_back(&bundle.keys[i], &bundle.plugins[i]);
    }
    // Entries were added by folder, then bundle, then component, and the stable sort keeps that
    // order among equal names.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    std::vector<AudioPlugin> sorted;
    sorted.reserve(order.size());
    // Moves the records out, leaving those in `found` hollow; the caller must not use them
    // afterwards.
    for (const auto& entry : order)
        sorted.push_back(std::move(*entry.second));
    return sorted;
}

} // namespace

// Inside the parentheses `directories` is the parameter, not the member. A given but empty vector
// stays empty and scans nothing; only an absent one brings the default folders.
PluginScanner::PluginScanner(std::optional<std::vector<Directory>> directories)
    : directories(directories ? std::move(*directories) : defaultDirectories(platform::AppPaths::shared())) {}

std::vector<PluginScanner::Directory> PluginScanner::defaultDirectories(const platform::AppPaths& paths) {
    return {
        Directory{QUrl::fromLocalFile(platform::ComponentBundles::systemFolder(paths)), PluginLocation::system},
        Directory{QUrl::fromLocalFile(platform::ComponentBundles::userFolder(paths)), PluginLocation::user},
    };
}

std::vector<AudioPlugin> PluginScanner::scan() const {
    return scan(platform::ComponentRegistry::shared());
}

std::vector<AudioPlugin> PluginScanner::scan(const platform::ComponentRegistry& registry) const {
    // The registry of this platform reads the same bundles: both share one parse of each, read
    // ahead on several threads. The scope closes before the records are made, so that the bundles
    // are dropped where they are last used.
    std::vector<Listing> listings;
    // Optional so that it can be built inside the scope below and still be used after it.
    std::optional<RegisteredComponents> registered;
    std::vector<Found> found;
    {
        const platform::ComponentBundles::ScanScope scope;
        listings = listed(directories);
        // The folders' paths are joined so that one read-ahead covers them all before the registry
        // snapshot and readBundles() ask for the same bundles.
        QStringList paths;
        for (const Listing& listing : listings)
            paths += listing.bundlePaths;
        platform::ComponentBundles::readAhead(paths);
        registered.emplace(registry);
        // The Found entries hold the bundles by shared pointer, which keeps them alive past the
        // end of the scope.
        found = readBundles(listings);
    }
    return sortedRecords(found, *registered);
}

// The snapshot already exists, so there is no registry read to share parses with: no scan scope
// and no read-ahead, just one read per bundle in turn.
std::vector<AudioPlugin> PluginScanner::scan(const RegisteredComponents& registered) const {
    const std::vector<Listing> listings = listed(directories);
    std::vector<Found> found = readBundles(listings);
    return sortedRecords(found, registered);
}

std::vector<AudioPlugin> PluginScanner::plugins(const QUrl& bundleURL, PluginLocation location,
                                                const RegisteredComponents& registered) {
    const std::shared_ptr<const platform::ComponentBundle> bundle =
        platform::ComponentBundles::read(QDir::cleanPath(bundleURL.toLocalFile()));
    if (!bundle)
        return {};
    return plugins(*bundle, bundleURL, location, registered);
}

std::vector<AudioPlugin> PluginScanner::plugins(const platform::ComponentBundle& bundle, const QUrl& bundleURL,
                                                PluginLocation location, const RegisteredComponents& registered) {
    const QString path = QDir::cleanPath(bundleURL.toLocalFile());
    // Only the last suffix goes: "Plug.v2.component" gives "Plug.v2".
    const QString fileBaseName = QFileInfo(path).completeBaseName();
    // The bundle's own name wins over the file's, and the short version over the other one.
    BundleFacts facts{
        .path = path,
        .url = bundleURL,
        .fileBaseName = fileBaseName,
        .name = bundle.name.value_or(fileBaseName),
        .identifier = bundle.identifier,
        .version = bundle.shortVersion ? bundle.shortVersion : bundle.version,
        .location = location,
    };
    // Only a non-empty list of dictionaries describes components.
    if (!bundle.componentsOnly)
        return {legacyRecord(facts, registered)};
    std::vector<AudioPlugin> plugins;
    plugins.reserve(bundle.components.size());
    for (const platform::ComponentBundle::Component& component : bundle.components)
        plugins.push_back(componentRecord(facts, component));
    return plugins;
}

// The text serves as type, subtype or manufacturer code. Text that is neither four characters long
// nor a decimal number is returned unchanged.
QString PluginScanner::codeText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString: {
        // Old-style text lists write as decimal text the codes XML writes as integers; a text of
        // four characters is a code as it stands, digits or not.
        QString text = value.toString();
        // "1635083896" is 0x61756678 and gives "aufx", while "1234" is kept as a code. Without the
        // length test, codes made of four digits would be turned into other characters.
        if (text.size() != 4) {
            if (const auto number = parseInteger(text, 10))
                return fourCharString(quint32(*number));
        }
        return text;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Taken as unsigned 32 bits, as the registry reads a code.
        return fourCharString(quint32(value.toLongLong()));
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Checked before the conversion, because casting a double outside the range of qint64 is
        // undefined. A fraction is then cut off and the low 32 bits are kept.
        if (!std::isfinite(number) || std::abs(number) >= 0x1p63)
            return {};
        return fourCharString(quint32(qint64(number)));
    }
    default:
        return {};
    }
}

// Only the first colon splits: "Maker: Plug: XL" gives "Maker" and "Plug: XL". With one side
// blank, as in ": Plug", the whole text stays the name, colon included.
PluginScanner::SplitName PluginScanner::splitName(QStringView text, QStringView fallbackManufacturer) {
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0) {
        QString before = TextTrimming::trimSpacesAndTabs(text.first(colon));
        QString after = TextTrimming::trimSpacesAndTabs(text.sliced(colon + 1));
        if (!before.isEmpty() && !after.isEmpty())
            return {std::move(before), std::move(after)};
    }
    return {fallbackManufacturer.isEmpty() ? unknownManufacturer() : fallbackManufacturer.toString(),
            TextTrimming::trimSpacesAndTabs(text)};
}

// The low byte is the last part, the next byte the middle one, and all higher bits the first:
// 66051, or 0x10203, gives "1.2.3". Zero gives none, which lets componentRecord() fall back to the
// bundle's version.
std::optional<QString> PluginScanner::versionText(const QVariant& value) {
    const std::optional<qint64> packed = integerValue(value);
    if (!packed || *packed <= 0)
        return std::nullopt;
    // Each part takes at most 15 digits.
    char text[64];
    char* end = std::to_chars(text, text + 20, *packed >> 16).ptr;
    *end = '.';
    end = std::to_chars(end + 1, end + 21, (*packed >> 8) & 0xFF).ptr;
    *end = '.';
    end = std::to_chars(end + 1, end + 21, *packed & 0xFF).ptr;
    // to_chars writes no terminating zero, so the length is taken from `end`.
    return QString::fromLatin1(text, end - text);
}

std::optional<QString> PluginScanner::vendorFromBundleIdentifier(const std::optional<QString>& identifier) {
    if (!identifier)
        return std::nullopt;
    // Empty pieces are skipped before counting, so "com..maker.plug" still gives "maker"; an
    // identifier of a single piece gives none.
    const QStringList pieces = identifier->split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    return pieces[1];
}

} // namespace orvane
