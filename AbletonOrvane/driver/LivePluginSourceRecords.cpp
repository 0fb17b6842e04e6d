/*
 * Turns Live's plug-in entries into library records and keeps the plug-in types learned from Live.
 * The conversion takes two passes: the first works out maker, bundle and possible keys for every
 * VST entry and counts the short keys, the second hands out the final keys and builds the records.
 * The count must be complete before any key is given, because one clash changes the key of every
 * entry in the group. Learned types are stored under these same keys, so a record whose key
 * changes no longer finds its learned type.
 */
#include "AbletonOrvane/driver/LivePluginSource.h"

#include "AbletonOrvane/driver/VST3ModuleInfo.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "platform/Bundle.h"
#include "platform/text/StandardStringOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace orvane::live {

namespace {

const QString vst3 = QStringLiteral("VST3");
const QString vst2 = QStringLiteral("VST");

// Compares without regard to case, so "Local" and "local" both count as Live's grouping folders
// and not as makers.
bool isLocalOrUser(const QString& folder) {
    const QString lower = folder.toLower();
    return lower == QLatin1String("local") || lower == QLatin1String("user");
}

// The path without Live's top folder and the item itself.
QStringList innerFolders(const QStringList& path) {
    // For example, a path of top folder, "Acme" and "Synth" gives just "Acme". A path of two items
    // or fewer has no inner folder and gives an empty list.
    return path.size() > 2 ? path.mid(1, path.size() - 2) : QStringList();
}

// Live shows Audio Units and VST3 plug-ins under one folder per maker.
QStringList vendorFolders(const QList<LivePluginSource::Entry>& entries) {
    // Audio Unit folders come before VST3 ones, each once, in the order first met. Three path
    // items are required so that path[1] is a folder and not the plug-in itself.
    QStringList folders;
    for (const QString& format : {QStringLiteral("AU"), vst3}) {
        for (const auto& entry : entries) {
            if (entry.format == format && entry.path.size() >= 3 && !folders.contains(entry.path[1]))
                folders << entry.path[1];
        }
    }
    return folders;
}

// The prefix's final dash is cut because join puts it back: "vst3-" with the items "Acme" and
// "Synth" below the top folder gives "vst3", then both sanitized parts, joined by dashes. A path
// with nothing below the top folder gives the bare prefix.
QString pathIdentifier(const QString& prefix, const QStringList& path) {
    QStringList parts{prefix.chopped(1)};
    for (qsizetype i = 1; i < path.size(); ++i)
        parts << sanitizedKeyComponent(path[i]);
    return parts.size() > 1 ? parts.join(QLatin1Char('-')) : prefix;
}

} // namespace

QList<AudioPlugin> LivePluginSource::makePlugins(const QList<Entry>& entries) const {
    const VST3ModuleInfo moduleInfo = VST3ModuleInfo::load(paths_);
    const VST2BundleIndex bundles = VST2BundleIndex::load(paths_);
    const QStringList folders = vendorFolders(entries);
    const QHash<QString, PluginType> learned = learnedPluginTypes();

    // Entries in the order of their joined paths (composed, then by scalar value).
    QHash<QString, QList<const Entry*>> byJoinedPath;
    // Holds each joined path once, while entries that share a path wait together in the hash in
    // their original order. The pointers refer to the caller's list, which stays unchanged during
    // the call.
    QStringList joined;
    for (const Entry& entry : entries) {
        const QString key = entry.path.join(QLatin1Char('/'));
        if (!byJoinedPath.contains(key))
            joined << key;
        byJoinedPath[key] << &entry;
    }
    QList<const Entry*> sorted;
    for (const QString& key : platform::StandardStringOrder::sorted(joined))
        sorted << byJoinedPath.value(key);

    // What the first pass finds out about an entry, kept until all short keys are counted.
    struct Candidate {
        const Entry* entry;
        bool isVST3;
        std::optional<VST2BundleIndex::Bundle> bundle;
        QString manufacturer;
        QString shortIdentifier;
        QString pathIdentifier;
    };
    std::vector<Candidate> candidates;
    QHash<QString, int> shortCounts;
    for (const Entry* entry : sorted) {
        // Audio Unit entries have already given their folder names to vendorFolders, and they end
        // here without a record.
        const bool isVST3 = entry->format == vst3;
        if (!isVST3 && entry->format != vst2)
            continue;
        Candidate candidate{entry, isVST3, std::nullopt, {}, {}, {}};
        // Looked up before the maker, which may have to come from this bundle's vendor.
        if (!isVST3)
            candidate.bundle = bundles.bundle(entry->name, entry->path);
        candidate.manufacturer = manufacturer(entry->path, entry->format, candidate.bundle, folders);
        const QString prefix = isVST3 ? QStringLiteral("vst3-") : QStringLiteral("vst2-");
        // A VST2 short key holds only the name, so two VST2 plug-ins named "Synth" from different
        // makers share it and both move to their path keys. VST3 keys include the maker, so there
        // only the same maker and name clash.
        candidate.shortIdentifier =
            isVST3 ? prefix + sanitizedKeyComponent(candidate.manufacturer) + u'-' + sanitizedKeyComponent(entry->name)
                   : prefix + sanitizedKeyComponent(entry->name);
        candidate.pathIdentifier = pathIdentifier(prefix, entry->path);
        ++shortCounts[candidate.shortIdentifier];
        candidates.push_back(std::move(candidate));
    }

    // A shared short key goes to no one: every entry of such a group takes its path key, so an
    // entry installed later never takes over the key (and favourites…) of the one already there.
    // The unique short keys are given first, so a path key can never take one of them.
    QSet<QString> given;
    for (const auto& [identifier, count] : shortCounts.asKeyValueRange()) {
        if (count == 1)
            given.insert(identifier);
    }
    QList<AudioPlugin> plugins;
    for (const Candidate& candidate : candidates) {
        QString identifier = candidate.shortIdentifier;
        if (shortCounts.value(identifier) > 1) {
            identifier = candidate.pathIdentifier;
            // Two entries whose path keys are equal, such as a repeated entry, cannot both be told
            // apart. The first in sorted order keeps the key and the later one is left out.
            if (given.contains(identifier))
                continue;
            given.insert(identifier);
        }
        const Entry& entry = *candidate.entry;
        const std::optional<VST3ModuleInfo::Info> info =
            candidate.isVST3 ? moduleInfo.info(entry.name, candidate.manufacturer) : std::nullopt;

        // A location read from the module information or the bundle index comes before a guess,
        // which has to probe the disk.
        QUrl bundleURL;
        if (info)
            bundleURL = QUrl::fromLocalFile(info->bundle);
        else if (candidate.bundle)
            bundleURL = QUrl::fromLocalFile(candidate.bundle->path);
        else
            bundleURL = guessedBundleURL(entry, entry.format);
        // The test for an empty home is needed because every string starts with the empty string,
        // which would mark all plug-ins as the user's.
        const bool inHome = !paths_.home.isEmpty() && bundleURL.toLocalFile().startsWith(paths_.home);

        // The type comes from the module information if there is any, else from what Live reported
        // earlier under this very key, else it is unknown. A version missing from the module
        // information falls back to the VST2 bundle's, and may stay absent.
        AudioPlugin plugin{
            .id = identifier,
            .name = entry.name,
            .manufacturer = candidate.manufacturer,
            .detectedType = info ? info->type : learned.value(identifier, PluginType::unknown),
            .version =
                info && info->version ? info->version : (candidate.bundle ? candidate.bundle->version : std::nullopt),
            .bundleURL = bundleURL,
            .bundleIdentifier = candidate.bundle ? candidate.bundle->identifier : std::nullopt,
            .location = inHome ? PluginLocation::user : PluginLocation::system,
        };
        plugin.format = candidate.isVST3 ? PluginFormat::vst3 : PluginFormat::vst2;
        plugin.browserPath = entry.path;
        plugin.keyOverride = identifier;
        plugins << plugin;
    }
    return plugins;
}

QString LivePluginSource::manufacturer(const QStringList& path, const QString& format,
                                       const std::optional<VST2BundleIndex::Bundle>& bundle,
                                       const QStringList& folders) {
    // For VST2, inner folders "Local" and "Acme" give "Acme". With "Local" alone nothing is left
    // after removing it, so the bundle's vendor is asked, helped by the maker folders seen in
    // Live. VST3 paths are not stripped this way.
    QStringList inner = innerFolders(path);
    if (format == vst3)
        return inner.isEmpty() ? vst3 : inner.first();
    if (!inner.isEmpty() && isLocalOrUser(inner.first()))
        inner.removeFirst();
    if (!inner.isEmpty())
        return inner.first();
    if (bundle) {
        if (const auto vendor = VST2BundleIndex::vendor(*bundle, folders))
            return *vendor;
    }
    return FormatMatcher::unknownVST2Manufacturer;
}

QUrl LivePluginSource::guessedBundleURL(const Entry& entry, const QString& format) const {
    const bool isVST3 = format == vst3;
    const QString folder = isVST3 ? QStringLiteral("VST3") : QStringLiteral("VST");
    const QString extension = isVST3 ? QStringLiteral(".vst3") : QStringLiteral(".vst");
    // Below the top folder, Live's browser path is taken to mirror the folders on disk, except for
    // "Local" and "User", which are dropped for VST2.
    QStringList components = entry.path.mid(1);
    if (!isVST3 && !components.isEmpty() && isLocalOrUser(components.first()))
        components.removeFirst();
    const QString systemBase = paths_.system(QStringLiteral("/Library/Audio/Plug-Ins/") + folder);
    const QStringList bases{systemBase, paths_.inHome(QStringLiteral("Library/Audio/Plug-Ins/") + folder)};

    // Names from Live become paths only as plain names inside the plug-in folder.
    const auto plain = [](const QStringList& names) {
        return std::all_of(names.begin(), names.end(), platform::Bundle::isPlainName);
    };
    // For a VST2 entry "Synth" under "Local" and "Acme", this tries Acme/Synth.vst and then
    // Synth.vst in the system folder, then the same two in the user's. The nested form goes first
    // because it tells apart plug-ins of the same name.
    for (const QString& base : bases) {
        QStringList nested = components.isEmpty() ? QStringList{entry.name + extension} : components;
        // The extension goes on the last item only, as the others are folders.
        if (!components.isEmpty())
            nested.last() += extension;
        for (const QStringList& candidate : {nested, QStringList{entry.name + extension}}) {
            if (!plain(candidate))
                continue;
            const QString path = base + QLatin1Char('/') + candidate.join(QLatin1Char('/'));
            if (QFileInfo::exists(path))
                return QUrl::fromLocalFile(path);
        }
    }
    return QUrl::fromLocalFile(systemBase);
}

QHash<QString, PluginType> LivePluginSource::learnedPluginTypes() const {
    QHash<QString, PluginType> types;
    const QHash<QString, QString> stored = defaults_.stringDictionaryEntries(learnedTypesKey());
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // A text that names no known type is skipped, so makePlugins treats that key as not
        // learned.
        if (const auto type = PluginType::fromRaw(it.value()))
            types.insert(it.key(), *type);
    }
    return types;
}

bool LivePluginSource::learnPluginType(PluginType type, const QString& key) {
    // One value that is not a text must not cost the others: it alone is dropped when writing.
    const QHash<QString, QString> stored = defaults_.stringDictionaryEntries(learnedTypesKey());
    // Returning early avoids a needless write and tells the caller that nothing changed.
    if (stored.contains(key) && stored.value(key) == type.rawValue())
        return false;
    // The whole dictionary is written back under one defaults key, so the other stored types must
    // be copied in first or they would be lost. The new type goes in last and replaces any older
    // one for its key.
    QVariantMap written;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        written.insert(it.key(), it.value());
    written.insert(key, type.rawValue());
    defaults_.set(learnedTypesKey(), written);
    return true;
}

} // namespace orvane::live
