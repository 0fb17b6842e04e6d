/*
 * Turns the stored list of Live's own and Max for Live devices into library records. Each device
 * first gets a type; one without a type, a Max tutorial or an empty Max device is left out, and
 * what remains gets a key from its category and name. The walk follows the order of the list, and
 * the first device to claim a key keeps it, so reordering the list can change keys and shown
 * names. The result carries the records, an index from key to device, and French log lines that
 * count what was kept and name what was left out.
 */
#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/driver/LiveNativeCatalog.h"
#include "OrvaneCore/model/FrenchDate.h"
#include "OrvaneCore/model/Plural.h"
#include "platform/text/StandardStringOrder.h"

#include <QRegularExpression>
#include <QSet>

namespace orvane::live {

namespace {

const QString maxForLive = QStringLiteral("max_for_live");

// The size test comes first because a device may lie directly under its top folder, and then
// path[1] would be out of range.
QString secondFolder(const QStringList& path, const QString& fallback) {
    return path.size() >= 2 ? path[1] : fallback;
}

} // namespace

// Live's three native categories give the type directly. Max for Live mixes all types under one
// category, so there the second path folder decides: a path whose second folder is "Max MIDI
// Effect" gives midiProcessor. No value means that makePlugins leaves the device out.
std::optional<PluginType> LiveNativeCatalog::deviceType(const Device& device) {
    if (device.category == QLatin1String("instruments"))
        return PluginType::instrument;
    if (device.category == QLatin1String("audio_effects"))
        return PluginType::effect;
    if (device.category == QLatin1String("midi_effects"))
        return PluginType::midiProcessor;
    if (device.category == maxForLive && device.path.size() >= 2) {
        const QString& kind = device.path[1];
        if (kind == QLatin1String("Max Instrument"))
            return PluginType::instrument;
        if (kind == QLatin1String("Max Audio Effect"))
            return PluginType::effect;
        if (kind == QLatin1String("Max MIDI Effect"))
            return PluginType::midiProcessor;
    }
    return std::nullopt;
}

// The prefix keeps categories apart, so a native device and a Max device of the same name get
// different keys. A category without a fixed prefix uses its own sanitized name instead.
QString LiveNativeCatalog::deviceKey(const QString& category, const QString& name) {
    QString prefix;
    if (category == QLatin1String("instruments"))
        prefix = QStringLiteral("live-instruments-");
    else if (category == QLatin1String("audio_effects"))
        prefix = QStringLiteral("live-audiofx-");
    else if (category == QLatin1String("midi_effects"))
        prefix = QStringLiteral("live-midifx-");
    else if (category == maxForLive)
        prefix = QStringLiteral("live-m4l-");
    else
        prefix = QStringLiteral("live-") + sanitizedKeyComponent(category) + u'-';
    return prefix + sanitizedKeyComponent(name);
}

LiveNativeCatalog::Made LiveNativeCatalog::makePlugins(const Cache& cache) const {
    // Matches a name that starts with digits and a space: "01 Intro" matches, "3Band" does not.
    // The Unicode option lets \d match decimal digits of other scripts too. It is applied to Max
    // devices only.
    static const QRegularExpression tutorial(QStringLiteral("^\\d+ "), QRegularExpression::UseUnicodePropertiesOption);
    const auto installations = AbletonApp::installations(workspace_, paths_);
    // Every record points at the Live application itself, since these devices have no bundle of
    // their own here. The usual Suite path stands in when no installation is found.
    const QUrl liveURL = QUrl::fromLocalFile(
        installations.empty() ? paths_.system(QStringLiteral("/Applications/Ableton Live 12 Suite.app"))
                              : installations.front().path);
    // Gathered in a pass of its own, because a Max device may come in the list before the native
    // device whose name it shares.
    QSet<QString> liveNames;
    for (const Device& device : cache.devices) {
        if (device.category != maxForLive)
            liveNames.insert(device.name);
    }

    Made made;
    QHash<QString, QStringList> exclusions;
    // Names are grouped by reason, so the notes at the end need one line per reason rather than
    // one per device.
    const auto exclude = [&](const QString& reason, const QString& name) { exclusions[reason] << name; };
    QHash<QString, QStringList> seen;
    QHash<QString, PluginType> maxTypes;
    QStringList marked;
    for (const Device& device : cache.devices) {
        const auto type = deviceType(device);
        if (!type) {
            exclude(QStringLiteral("type inconnu (dossier « %1 »)").arg(secondFolder(device.path, QStringLiteral("?"))),
                    device.name);
            continue;
        }
        const bool isMax = device.category == maxForLive;
        if (isMax && tutorial.match(device.name).hasMatch()) {
            exclude(QStringLiteral("tutoriel Max for Live"), device.name);
            continue;
        }
        // An entry named like its own type folder, such as "Max Instrument" inside "Max
        // Instrument", is the blank device and not a finished one.
        if (isMax && device.path.size() >= 2 && device.path[1] == device.name) {
            exclude(QStringLiteral("élément générique (appareil Max vide)"), device.name);
            continue;
        }
        QString key = deviceKey(device.category, device.name);
        QString displayName = device.name;
        // Max keys hold only the name, so a second device of the same name but another type would
        // be dropped as a duplicate. It gets the type added to its key and its folder to its shown
        // name: "Foo" kept as an instrument, then met under "Max Audio Effect", is shown as "Foo
        // (Max Audio Effect)". The first one keeps the plain key.
        if (isMax && maxTypes.contains(device.name) && maxTypes.value(device.name) != *type) {
            key += u'-' + type->rawValue();
            displayName += QStringLiteral(" (%1)").arg(secondFolder(device.path, type->rawValue()));
        }
        // Must come after the type suffix, which can make a key unique. Names that differ but
        // sanitize to the same key count as duplicates too, and the note gives the path of the one
        // kept.
        if (const auto first = seen.constFind(key); first != seen.cend()) {
            exclude(QStringLiteral("doublon"), QStringLiteral("%1 (%2, même nom que %3)")
                                                   .arg(device.name, device.uri.value_or(QStringLiteral("?")),
                                                        first->join(QStringLiteral(" › "))));
            continue;
        }
        seen.insert(key, device.path);
        if (isMax) {
            // Only the first accepted type is remembered, so later devices of that name are
            // compared with the one that holds the plain key.
            if (!maxTypes.contains(device.name))
                maxTypes.insert(device.name, *type);
            // Only the shown name changes; the key already differs by its prefix. This mark can
            // follow the type folder added above.
            if (liveNames.contains(device.name)) {
                displayName += QStringLiteral(" (Max for Live)");
                marked << device.name;
            }
        }
        AudioPlugin plugin{.id = key,
                           .name = displayName,
                           .manufacturer = QStringLiteral("Ableton"),
                           .detectedType = *type,
                           .version = cache.liveVersion,
                           .bundleURL = liveURL,
                           .bundleIdentifier = AbletonApp::bundleIdentifier(),
                           .location = PluginLocation::dawNative,
                           .isNativeDAWPlugin = true,
                           .nativeCategory = device.category,
                           .tags = isMax ? QStringList{QStringLiteral("Max for Live")} : QStringList()};
        plugin.browserPath = device.path;
        // The same key serves as id, override and index entry, so a record leads back to its
        // device.
        plugin.keyOverride = key;
        made.plugins << plugin;
        made.index.insert(key, device);
    }

    qint64 maxCount = 0;
    // Max devices are counted apart, so the per-type figures cover native devices alone and no
    // record is counted twice.
    QHash<PluginType, qint64> byType;
    for (const AudioPlugin& plugin : made.plugins) {
        if (plugin.nativeCategory == maxForLive)
            ++maxCount;
        else
            ++byType[plugin.detectedType];
    }
    made.notes << LogLine{
        LogLevel::info,
        QStringLiteral("Appareils natifs de Live %1 : %2, %3, %4, et %5 Max for Live (liste lue le %6).")
            .arg(cache.liveVersion.value_or(QString()),
                 Plural::counted(byType.value(PluginType::instrument), QStringLiteral("instrument")),
                 Plural::counted(byType.value(PluginType::effect), QStringLiteral("effet audio"),
                                 QStringLiteral("effets audio")),
                 Plural::counted(byType.value(PluginType::midiProcessor), QStringLiteral("effet MIDI"),
                                 QStringLiteral("effets MIDI")),
                 Plural::counted(maxCount, QStringLiteral("appareil")), FrenchDate::numeric(cache.date, false))};
    // QHash gives its keys in no fixed order; sorting the reasons keeps the notes in the same
    // order from one run to the next.
    for (const QString& reason : platform::StandardStringOrder::sorted(exclusions.keys())) {
        const QStringList& names = exclusions[reason];
        made.notes << LogLine{LogLevel::info, QStringLiteral("Max for Live — %1, %2 : %3.")
                                                  .arg(Plural::counted(names.size(), QStringLiteral("exclu")), reason,
                                                       names.join(QStringLiteral(", ")))};
    }
    if (!marked.isEmpty())
        made.notes << LogLine{LogLevel::info,
                              QStringLiteral("Max for Live — %1 du même nom qu'un appareil natif, %2 « Nom (Max for "
                                             "Live) » : %3.")
                                  .arg(Plural::counted(marked.size(), QStringLiteral("appareil")),
                                       marked.size() < 2 ? QStringLiteral("affiché") : QStringLiteral("affichés"),
                                       marked.join(QStringLiteral(", ")))};
    return made;
}

} // namespace orvane::live
