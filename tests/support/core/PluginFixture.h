#pragma once
// Short builders of the plug-in records that matching, card and UAD tests compare: an Audio Unit
// with its codes and bundle, or a VST3 or VST2 of the DAW's list with its key and browser path.
//     AudioPlugin echo = PluginFixture::au("Echo (s)", "Acme").bundle("Tape Echo.component");

#include "OrvaneCore/model/AudioPlugin.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::testing {

class PluginFixture {
public:
    // An effect in "/Library/Audio/Plug-Ins/Components/<name>.component", with Audio Unit codes
    // derived from its name and maker, so its component key is its own.
    static PluginFixture au(const QString& name, const QString& manufacturer);
    // Listed by the DAW under the folders (maker, name), its bundle named after it, keyed by
    // format, maker and name as the DAW's lists key them.
    static PluginFixture vst3(const QString& name, const QString& manufacturer);
    static PluginFixture vst2(const QString& name, const QString& manufacturer);

    PluginFixture& type(PluginType detected);
    PluginFixture& typeOverride(PluginType type);
    // The bundle's file name, extension included, in the same folder.
    PluginFixture& bundle(const QString& fileName);
    PluginFixture& browserPath(const std::optional<QStringList>& path);
    PluginFixture& variantCode(const QString& code);
    PluginFixture& baseName(const QString& name);

    const AudioPlugin& plugin() const { return plugin_; }
    operator AudioPlugin() const { return plugin_; }

private:
    explicit PluginFixture(AudioPlugin plugin) : plugin_(std::move(plugin)) {}
    static PluginFixture external(const QString& name, const QString& manufacturer, PluginFormat format);

    AudioPlugin plugin_;
};

} // namespace orvane::testing
