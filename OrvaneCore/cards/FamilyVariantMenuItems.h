#pragma once
// The variant menu of a family: insert one of its channel variants, or make one the family's
// default, then the format items. Shown by the variant pickers and the plug-in context menu.

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "platform/MenuItem.h"

#include <QList>

namespace orvane {

class FamilyVariantMenuItems {
public:
    FamilyVariantMenuItems() = delete;

    // Empty for a family with one display variant and one format.
    static QList<platform::MenuItem> items(const PluginFamily& family,
                                           PluginVariantStore& variants = PluginVariantStore::shared(),
                                           PluginFormatPreference& formats = PluginFormatPreference::shared(),
                                           InsertionCenter& insertion = InsertionCenter::shared());
    // The variant's name without a code; else "Mono   (m)", with " — VST2 seulement" for a variant
    // only VST2 offers.
    static QString itemText(const PluginFamily& family, const AudioPlugin& variant);
};

} // namespace orvane
