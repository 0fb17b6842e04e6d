#pragma once
// The format menu of a family: which format the card inserts, insertion in a given format, and
// the user's preferred format. Shown by the format picker, the variant menu and the context menu.

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "platform/MenuItem.h"

#include <QList>

namespace orvane {

class FormatMenuItems {
public:
    FormatMenuItems() = delete;

    // The formats offered are those in which the family has the representative's variant code.
    static QList<platform::MenuItem> items(const PluginFamily& family,
                                           PluginVariantStore& variants = PluginVariantStore::shared(),
                                           PluginFormatPreference& formats = PluginFormatPreference::shared(),
                                           InsertionCenter& insertion = InsertionCenter::shared());
};

} // namespace orvane
