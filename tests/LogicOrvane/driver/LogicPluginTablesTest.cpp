/*
 * Checks the fixed plug-in tables: entries with type and category, category names by language,
 * other display names, submenu paths, and the test that recognises a Drum Machine Designer name.
 * The first test walks the whole table once, gathering counts by type and by category, then
 * compares them with totals written here. Adding, removing or moving an entry therefore means
 * changing the totals, the block limits and the sampled indexes together. The other tests look up
 * single keys and names, including unknown and empty ones.
 */
#include "LogicOrvane/driver/LogicPluginTables.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;

namespace {

TEST(LogicPluginTables, HundredAndSevenEntriesEffectsThenInstrumentsThenMIDIEffects) {
    const auto& entries = LogicPluginTables::entries();
    ASSERT_EQ(entries.size(), 107);
    QHash<PluginType::Value, int> byType;
    QHash<QString, int> byCategory;
    QSet<QString> names;
    // The blocks of 72, 26 and 9 entries cover indexes 0 to 71, 72 to 97 and 98 to 106. An entry
    // added to one block shifts the limits of the blocks after it.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        ++byType[entry.type];
        names.insert(entry.name);
        // The types come in blocks, and only effects have a category, one of the list.
        const PluginType expected = i < 72   ? PluginType::effect
                                    : i < 98 ? PluginType::instrument
                                             : PluginType::midiProcessor;
        EXPECT_EQ(entry.type, expected) << entry.name.toStdString();
        // Comparing the two booleans checks both directions: an effect without a category fails,
        // and so does an instrument that has one.
        EXPECT_EQ(entry.category.has_value(), entry.type == PluginType::effect) << entry.name.toStdString();
        if (entry.category) {
            EXPECT_TRUE(LogicPluginTables::categories().contains(*entry.category));
            ++byCategory[*entry.category];
        }
    }
    EXPECT_EQ(byType.value(PluginType::effect), 72);
    EXPECT_EQ(byType.value(PluginType::instrument), 26);
    EXPECT_EQ(byType.value(PluginType::midiProcessor), 9);
    // As many distinct names as entries means that no name occurs twice.
    EXPECT_EQ(names.size(), 107);

    const QStringList categories = LogicPluginTables::categories();
    ASSERT_EQ(categories.size(), 14);
    EXPECT_EQ(categories.first(), "Amps and Pedals");
    EXPECT_EQ(categories.last(), "Utility");
    // In the order of categories(), and adding up to the 72 effects. The size check above keeps
    // the index within these 14 numbers.
    const int counts[] = {3, 5, 7, 8, 6, 5, 2, 6, 11, 4, 3, 6, 3, 3};
    for (qsizetype i = 0; i < categories.size(); ++i)
        EXPECT_EQ(byCategory.value(categories[i]), counts[i]) << categories[i].toStdString();

    EXPECT_EQ(entries[0], (LogicPluginTables::Entry{"Amp Designer", PluginType::effect, "Amps and Pedals"}));
    EXPECT_EQ(entries[71], (LogicPluginTables::Entry{"Test Oscillator", PluginType::effect, "Utility"}));
    EXPECT_EQ(entries[72], (LogicPluginTables::Entry{"Alchemy", PluginType::instrument}));
    EXPECT_EQ(entries[97], (LogicPluginTables::Entry{"Vintage Mellotron", PluginType::instrument}));
    EXPECT_EQ(entries[106], (LogicPluginTables::Entry{"Velocity Processor", PluginType::midiProcessor}));
}

TEST(LogicPluginTables, CategoriesAndTheirNamesInFiveLanguages) {
    // The key must match to the letter, case included. An absent key gives no category.
    EXPECT_EQ(LogicPluginTables::Category::withKey(QString("Delay")), LogicPluginTables::Category{"Delay"});
    EXPECT_EQ(LogicPluginTables::Category::withKey(QString("delay")), std::nullopt);
    EXPECT_EQ(LogicPluginTables::Category::withKey(std::nullopt), std::nullopt);

    EXPECT_EQ(LogicPluginTables::categoryNames("Delay"),
              (QStringList{"Delay", "Délai", "Délais", "Retardo", "Ritardo"}));
    // The key comes first, then the translations. A language may give several names, as French and
    // German do here, so the list can be longer than the number of languages.
    EXPECT_EQ(
        LogicPluginTables::categoryNames("Utility"),
        (QStringList{"Utility", "Utilitaire", "Utilitaires", "Dienstprogramm", "Werkzeuge", "Utilidad", "Utilità"}));
    EXPECT_EQ(LogicPluginTables::categoryNames("Reverb").mid(3, 1), QStringList{"Hall"});
    // An unknown key comes back as the only name.
    EXPECT_EQ(LogicPluginTables::categoryNames("Synths"), QStringList{"Synths"});
    for (const QString& key : LogicPluginTables::categories())
        EXPECT_EQ(LogicPluginTables::categoryNames(key).first(), key);
}

TEST(LogicPluginTables, OtherNamesAndSubmenus) {
    EXPECT_EQ(LogicPluginTables::displayNames("EVOC 20 PolySynth"),
              (QStringList{"EVOC 20 PolySynth", "EVOC 20 PS", "EVOC 20 PS (Vocoder Synth)"}));
    EXPECT_EQ(LogicPluginTables::displayNames("Vintage B3"), (QStringList{"Vintage B3", "Vintage B3 Organ"}));
    EXPECT_EQ(LogicPluginTables::displayNames("Channel EQ"), QStringList{"Channel EQ"});
    int withAliases = 0;
    // The comparison adds 1 for an entry with more than its own name, else 0.
    for (const auto& entry : LogicPluginTables::entries())
        withAliases += LogicPluginTables::displayNames(entry.name).size() > 1;
    EXPECT_EQ(withAliases, 6);

    const auto& paths = LogicPluginTables::submenuPaths();
    EXPECT_EQ(paths.size(), 3);
    const LogicPluginTables::SubmenuPath collection{
        {"Vintage EQ Collection", "Collection d'égaliseurs vintage", "Collection EQ vintage"}};
    for (const char* name : {"Vintage Console EQ", "Vintage Graphic EQ", "Vintage Tube EQ"})
        EXPECT_EQ(paths.value(name), collection) << name;
    EXPECT_FALSE(paths.contains("Channel EQ"));
}

TEST(LogicPluginTables, DrumMachineDesignerNames) {
    // Case, hyphens and repeated spaces do not matter, the words may change order, and text may
    // follow the name but not precede it.
    const struct {
        const char* name;
        bool expected;
    } cases[] = {
        {"Drum Machine Designer", true},
        {"drum-machine  designer", true},
        {"Drum Machine Designer (Stack)", true},
        {"Drummer Machine Designer", true},
        {"Designer Drum Machine", true},
        {"Drum Kit Designer", false},
        {"My Drum Machine Designer", false},
        {"", false},
        {" — ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogicPluginTables::isDrumMachineDesignerName(QString::fromUtf8(c.name)), c.expected) << c.name;
}

} // namespace
