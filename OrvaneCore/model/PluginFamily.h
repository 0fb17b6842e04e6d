#pragma once
// One product across its formats and channel variants: what the library shows as one card, one
// quick-search row or one wheel item. Built by group(); a value, holding no store. Which member
// to insert, whose picture to show and whether it is a favourite are read from the shared
// stores at each call; those three readings are defined beside the stores they read.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFormat.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace orvane {

struct PluginFamily {
    using Predicate = std::function<bool(const AudioPlugin&)>;

    QString id{}; // the members' family key
    QString baseName{};
    QString manufacturer{};
    QList<AudioPlugin> variants{}; // every member, in variant order; never empty
    QList<AudioPlugin> matching{}; // the members that passed the builder's filter, same order
    std::optional<QString> preferredKey{};

    bool operator==(const PluginFamily&) const = default;

    // Joins the plug-ins by family key into families sorted by display name. A family whose
    // members all fail `matching` (no predicate: all pass) is left out. `preferredKey` is the
    // key of the first matching member that `preference` accepts.
    static QList<PluginFamily> group(const QList<AudioPlugin>& plugins, const Predicate& matching = {},
                                     const Predicate& preference = {});

    // The base name for a family of several members, else the only member's full name.
    QString displayName() const;
    // The formats present, in the order au, vst3, vst2.
    QList<PluginFormat> formats() const;
    // Those of the members that carry `variantCode` (none matches members without a code).
    QList<PluginFormat> formats(const std::optional<QString>& variantCode) const;
    bool hasMultipleFormats() const { return formats().size() > 1; }
    bool hasVariants() const { return variants.size() > 1; }
    bool hasVariantChoice() const { return displayVariants().size() > 1; }

    // The variant store's choice among all members (library/PluginVariantStore.cpp).
    AudioPlugin storedVariant() const;
    // The member to insert and to show.
    AudioPlugin representative() const;
    // The member whose picture stands for the family (visuals/ThumbnailStore.cpp).
    AudioPlugin visualRepresentative() const;
    // The first member with that code and format.
    std::optional<AudioPlugin> variant(const std::optional<QString>& variantCode, PluginFormat format) const;
    // One member per distinct code, for a variant chooser; in a family of several formats each
    // is taken in the representative's format where it exists.
    QList<AudioPlugin> displayVariants() const;

    // "Stéréo", or "Stéréo (0->2)" where two codes of the family share the label; a member
    // without code is labelled by its name.
    QString channelLabel(const AudioPlugin& member) const;
    // The channel label, with the format ("Stéréo · AU") when the family has several.
    QString variantLabel(const AudioPlugin& member) const;
    // "Mono : VST2 seulement" for a channel variant only VST2 offers, unless the family is
    // inserted as VST2 anyway.
    std::optional<QString> vst2OnlyNote(const AudioPlugin& member) const;

    // Some member is a favourite (favorites/FavoritesStore.cpp).
    bool isFavorite() const;
};

size_t qHash(const PluginFamily& family, size_t seed = 0);

} // namespace orvane
