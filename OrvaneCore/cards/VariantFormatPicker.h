#pragma once
// One capsule for both choices, in the rack: the variant where there is a choice of variants,
// the format where there is a choice of formats ("Stéréo · VST3"); it opens the variant menu.

#include "OrvaneCore/model/PluginFamily.h"

#include <QString>

namespace orvane {

class VariantFormatPicker {
public:
    VariantFormatPicker() = delete;

    // Empty when the family offers neither choice.
    static QString text(const PluginFamily& family);
    static QString help() { return QStringLiteral("Choisir la variante et le format à insérer"); }
};

} // namespace orvane
