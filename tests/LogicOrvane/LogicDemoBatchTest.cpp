// The demo's Logic batch picked from the natives the capture sheet offers.

#include "LogicOrvane/LogicDemoBatch.h"
#include "LogicOrvane/driver/LogicPluginTables.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvane;
using namespace orvane::logic;

namespace {

QList<AudioPlugin> natives(const QStringList& names) {
    QList<AudioPlugin> plugins;
    for (const QString& name : names)
        plugins.append({.id = name, .name = name, .manufacturer = "Logic Pro", .isNativeDAWPlugin = true});
    return plugins;
}

QStringList names(const QList<AudioPlugin>& plugins) {
    QStringList all;
    for (const AudioPlugin& plugin : plugins)
        all << plugin.name;
    return all;
}

TEST(LogicDemoBatch, TheEightComeInTheDemosOrderAndAMissingOneIsLeftOut) {
    // The sheet's order, with others around them, one of the eight absent and a near name.
    const QList<AudioPlugin> sheet =
        natives({"Adaptive Limiter", "ChromaVerb", "Compressor", "Channel EQ", "Retro Synth", "Alchemy", "Sculpture",
                 "Drum Machine Designer", "Chord Trigger", "Arpeggiator", "Compressor 2"});
    EXPECT_EQ(names(LogicDemoBatch::pick(sheet, false)),
              QStringList({"Alchemy", "Retro Synth", "Arpeggiator", "Chord Trigger", "Channel EQ", "Compressor",
                           "ChromaVerb", "Drum Machine Designer"}));

    const QList<AudioPlugin> withoutRetroSynth = natives({"Drum Machine Designer", "Compressor", "Alchemy"});
    EXPECT_EQ(names(LogicDemoBatch::pick(withoutRetroSynth, false)),
              QStringList({"Alchemy", "Compressor", "Drum Machine Designer"}));
    EXPECT_TRUE(LogicDemoBatch::pick({}, false).isEmpty());

    // Every one asks the whole list as the sheet gives it.
    EXPECT_EQ(names(LogicDemoBatch::pick(sheet, true)), names(sheet));
}

TEST(LogicDemoBatch, EachOfTheEightIsOneOfLogicsOwnPlugIns) {
    const QList<LogicPluginTables::Entry>& catalogue = LogicPluginTables::entries();
    for (const QString& name : LogicDemoBatch::names())
        EXPECT_TRUE(std::any_of(catalogue.cbegin(), catalogue.cend(), [&name](const LogicPluginTables::Entry& entry) {
            return entry.name == name;
        })) << name.toStdString();
}

} // namespace
