#pragma once
// The capsule that shows the format a family inserts (AU, VST3, VST2) and opens its format menu.

#include "OrvaneCore/model/PluginFamily.h"

#include <QString>

namespace orvane {

class FormatPicker {
public:
    FormatPicker() = delete;

    static QString text(const PluginFamily& family);
    static QString help() { return QStringLiteral("Choisir le format inséré (AU, VST3, VST2)"); }
};

} // namespace orvane
