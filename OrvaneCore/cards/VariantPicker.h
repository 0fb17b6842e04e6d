#pragma once
// The capsule that shows the channel variant a family inserts and opens its variant menu; on
// cards, list rows, the rack and the cover flow.

#include "OrvaneCore/model/PluginFamily.h"

#include <QString>

namespace orvane {

class VariantPicker {
public:
    VariantPicker() = delete;

    // The representative's channel label.
    static QString text(const PluginFamily& family);
    static QString help() { return QStringLiteral("Choisir la variante à insérer"); }
};

} // namespace orvane
