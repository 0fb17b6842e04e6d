#pragma once
// The one record by which every part of the programs speaks of a plug-in: an Audio Unit found
// on disk, a VST3 or VST2 plug-in listed by the DAW, or one of the DAW's own devices. Copied,
// never shared. Everywhere else (settings, pictures, favourites) a plug-in is named by its
// component key, which must come out the same in every run and in both editions.
//
// Built with designated initialisers in field order; the fields after `registryCodes` are set
// by the builders that need them:
//     AudioPlugin plugin{.id = path, .name = "Channel EQ", .manufacturer = "Apple", ...};

#include "OrvaneCore/model/ComponentCodes.h"
#include "OrvaneCore/model/PluginFormat.h"
#include "OrvaneCore/model/PluginLocation.h"
#include "OrvaneCore/model/PluginType.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace orvane {

struct AudioPlugin {
    // Every field has an initialiser, so a designated initialiser may leave any of them out.
    QString id{};
    QString name{};
    QString manufacturer{};
    PluginType detectedType = PluginType::unknown;
    std::optional<PluginType> typeOverride{};
    QString typeCode{};         // four characters or a type constant's name; empty when none
    QString subtypeCode{};      // four characters or empty
    QString manufacturerCode{}; // four characters or empty
    std::optional<QString> version{};
    QUrl bundleURL{};
    std::optional<QString> bundleIdentifier{};
    PluginLocation location = PluginLocation::system;
    bool isLegacy = false; // no AudioComponents list; codes, if any, from the registry
    bool isNativeDAWPlugin = false;
    std::optional<QString> nativeCategory{};
    QStringList tags{};
    std::optional<ComponentCodes> registryCodes{};
    PluginFormat format = PluginFormat::au;
    std::optional<QStringList> browserPath{}; // outermost first
    std::optional<QString> keyOverride{};
    std::optional<QString> visualKeyOverride{};
    std::optional<QString> familyKeyOverride{};
    std::optional<QString> variantCodeOverride{};
    std::optional<QString> baseNameOverride{};
    std::optional<QString> sourceManufacturer{}; // as listed, when `manufacturer` was unified

    bool operator==(const AudioPlugin&) const = default;

    PluginType effectiveType() const { return typeOverride.value_or(detectedType); }
    // The name the DAW and the registry know.
    const QString& listedManufacturer() const { return sourceManufacturer ? *sourceManufacturer : manufacturer; }

    // Computed at each call, with the current driver's native key prefix.
    QString componentKey() const;
    // What the component key of a native device starts with: the current driver's catalogue's
    // prefix, else "native-".
    static QString nativeKeyPrefix();
    // The key of the plug-in's picture.
    QString visualKey() const;
    bool isVSTWithoutSharedVisual() const;
    bool isVSTOfUnknownType() const;
    std::optional<ComponentCodes> componentCodes() const;
    // A Waves "WaveShell" container, whose plug-ins codes cannot tell apart.
    bool isWavesShell() const;
    // The codes the plug-in declares, in French, for messages about the registry.
    QString registryMismatchText() const;

    // Derived from the name at each call, unless an override says otherwise. An empty code
    // override means the plug-in has no variant, whatever its name ends with.
    std::optional<QString> variantCode() const;
    QString baseName() const;
    // "Mono", "Stéréo"...; none without a code.
    std::optional<QString> variantLabel() const;
    // Joins the members of a family and files per-family choices: the override, else
    // "family:<manufacturer>|<base name of the name>" for a name with a variant suffix, else
    // "plugin:<id>". The base-name override plays no part.
    QString familyKey() const;
};

size_t qHash(const AudioPlugin& plugin, size_t seed = 0);

// Any text made safe and stable inside a key: ASCII letters and digits kept, every other Unicode
// scalar written as "_" and its lower-case hex value ("Channel EQ" gives "Channel_20EQ").
QString sanitizedKeyComponent(QStringView text);

} // namespace orvane
