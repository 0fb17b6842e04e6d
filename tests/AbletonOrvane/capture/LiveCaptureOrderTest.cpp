/*
 * Pins the order in which plugins are lined up for capture through Live. The tests build a mixed
 * list, sort it and compare the resulting names, then call the comparison itself on single pairs.
 * Names alone tell the plugins apart in the results, so a native device gets a suffix.
 */
#include "AbletonOrvane/capture/LiveCaptureOrder.h"

#include <gtest/gtest.h>

namespace orvane::live {
namespace {

AudioPlugin plugin(const QString& name, PluginType type, bool native = false) {
    AudioPlugin result;
    result.name = name;
    result.detectedType = type;
    result.isNativeDAWPlugin = native;
    return result;
}

QStringList names(const QList<AudioPlugin>& plugins) {
    QStringList result;
    for (const AudioPlugin& plugin : plugins)
        result << plugin.name + (plugin.isNativeDAWPlugin ? " (Live)" : "");
    return result;
}

TEST(LiveCaptureOrderTest, InstrumentsAndGeneratorsFirstThenByNameKeepingTies) {
    AudioPlugin overridden = plugin("Drums", PluginType::effect);
    // Detected as an effect, it still comes out first: typeOverride outranks detectedType.
    overridden.typeOverride = PluginType::instrument;
    const QList<AudioPlugin> input = {
        plugin("A Verb", PluginType::effect),       plugin("Reverb", PluginType::effect, true),
        plugin("Synth 10", PluginType::instrument), plugin("Tone", PluginType::musicEffect),
        plugin("Z Noise", PluginType::generator),   plugin("reverb", PluginType::effect),
        plugin("Synth 2", PluginType::instrument),  overridden,
        plugin("Arp", PluginType::midiProcessor),
    };
    // Synth 2 precedes Synth 10 because digits compare as a number. Reverb and reverb tie, since
    // case is ignored, and so keep their input order.
    EXPECT_EQ(names(LiveCaptureOrder::sorted(input)), QStringList({"Drums", "Synth 2", "Synth 10", "Z Noise", "A Verb",
                                                                   "Arp", "Reverb (Live)", "reverb", "Tone"}));

    EXPECT_TRUE(LiveCaptureOrder::liveCaptureOrder(input[4], input[0])) << "a generator Z before an effect A";
    EXPECT_FALSE(LiveCaptureOrder::liveCaptureOrder(input[1], input[5])) << "equal names are not ordered";
    EXPECT_FALSE(LiveCaptureOrder::liveCaptureOrder(input[5], input[1]));
}

} // namespace
} // namespace orvane::live
