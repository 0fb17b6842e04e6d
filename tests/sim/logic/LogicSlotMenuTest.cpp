// The simulated Logic's slot menus as the driver meets them: the entries each kind of slot offers
// and a pressed plug-in loaded into its slot, on virtual time.

#include "sim/logic/LogicSlotMenu.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "platform/fakes/VirtualClock.h"
#include "sim/logic/SimulatedLogic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace orvane::sim::logic;
using namespace std::chrono_literals;
using Language = LogicTexts::Language;
using Entry = LogicSlotMenu::Entry;
using Kind = LogicSlotMenu::Kind;

namespace {

const Entry* child(const std::vector<Entry>& entries, const QString& title) {
    for (const Entry& entry : entries)
        if (entry.title == title)
            return &entry;
    return nullptr;
}

QStringList titles(const std::vector<Entry>& entries) {
    QStringList all;
    for (const Entry& entry : entries)
        all << entry.title;
    return all;
}

TEST(LogicSlotMenuTest, TheInstrumentMenuHoldsUtilityGainAndTheExternalInstrumentInEachLanguage) {
    const struct {
        Language language;
        const char* utility;
        const char* external;
    } cases[] = {
        {Language::en, "Utility", "External Instrument"},        {Language::fr, "Utilitaire", "Instrument externe"},
        {Language::de, "Dienstprogramm", "Externes Instrument"}, {Language::es, "Utilidad", "Instrumento externo"},
        {Language::it, "Utilità", "Strumento esterno"},
    };
    for (const auto& c : cases) {
        const std::vector<Entry> menu = LogicSlotMenu::build(Kind::instrument, {}, c.language);
        const Entry* utility = child(menu, QString::fromUtf8(c.utility));
        ASSERT_TRUE(utility) << c.utility;
        EXPECT_EQ(titles(utility->submenu), QStringList({"Gain", QString::fromUtf8(c.external)}));
        for (const Entry& entry : utility->submenu) {
            EXPECT_TRUE(entry.variants);
            EXPECT_EQ(titles(entry.submenu),
                      QStringList({"Mono", LogicTexts::text(LogicTexts::Text::stereo, c.language)}));
        }
        // Also at the top level, among the instruments.
        EXPECT_TRUE(child(menu, QString::fromUtf8(c.external))) << c.external;
        EXPECT_FALSE(child(menu, "Gain"));
    }
}

// The simulated Logic on `project`, its slot menus' submenus filled with the menu.
struct SlotMenuLogic {
    explicit SlotMenuLogic(LogicProject project = LogicProject::demo(Language::fr))
        : logic(std::move(project), 4321, clock), app(logic.application()) {
        logic.setSlotSubmenus(true, 0ms);
        logic.setAudioUnits({});
    }
    Error press(const QString& handle, const QString& action = QStringLiteral("AXPress")) {
        const auto node = logic.node(handle);
        return node ? app->performAction(*node, action, {}) : Error::InvalidUIElement;
    }
    // The handle of the item at the end of `path` in the open slot menu; empty when there is none.
    QString item(const QStringList& path) const {
        QString owner = QStringLiteral("slotMenu");
        for (const QString& title : path) {
            const auto menu = logic.node(owner == QLatin1String("slotMenu") ? owner : owner + "/menu");
            if (!menu)
                return {};
            const QList<std::shared_ptr<Node>> items = menu->children();
            qsizetype index = 0;
            while (index < items.size() && items[index]->value("AXTitle") != Value(title))
                ++index;
            if (index == items.size())
                return {};
            owner += QStringLiteral("/%1").arg(index);
        }
        return owner;
    }
    // Opens `slot`'s menu with `action` and waits until it shows.
    bool open(const QString& slot, const QString& action = QStringLiteral("AXPress")) {
        if (press(slot, action) != Error::Success)
            return false;
        clock.sleep(300ms);
        logic.runDueReactions();
        return logic.node("slotMenu") != nullptr;
    }
    LogicProject::Strip strip(int track) const { return logic.project().track(track)->strip; }

    VirtualClock clock;
    SimulatedLogic logic;
    std::shared_ptr<Application> app;
};

TEST(LogicSlotMenuPickTest, APressedPluginOrVariantIsLoadedIntoItsSlotReplacingWhatWasThere) {
    const struct {
        const char* slot;
        QStringList path;
        const char* loaded;
        LogicProject::Strip after;
    } cases[] = {
        // Track 1 holds Alchemy and Compressor.
        {"inspector/strip/audioFx/1",
         {"Réverbération", "ChromaVerb", "Stéréo"},
         "ChromaVerb",
         {{}, "Alchemy", {"Compressor", "ChromaVerb"}, LogicProject::Input::stereo}},
        {"inspector/strip/audioFx/0/list",
         {"Délai", "Tape Delay"},
         "Tape Delay",
         {{}, "Alchemy", {"Tape Delay"}, LogicProject::Input::stereo}},
        {"inspector/strip/audioFx/1",
         {"Mesure", "Tuner"},
         "Tuner",
         {{}, "Alchemy", {"Compressor", "Tuner"}, LogicProject::Input::stereo}},
        {"inspector/strip/instrument/list",
         {"Utilitaire", "Gain", "Mono"},
         "Gain",
         {{}, "Gain", {"Compressor"}, LogicProject::Input::stereo}},
        {"inspector/strip/instrument/list",
         {"Instrument externe", "Stéréo"},
         "Instrument externe",
         {{}, "Instrument externe", {"Compressor"}, LogicProject::Input::stereo}},
        {"inspector/strip/midiFx/0",
         {"Arpeggiator"},
         "Arpeggiator",
         {{"Arpeggiator"}, "Alchemy", {"Compressor"}, LogicProject::Input::stereo}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot + (" " + c.path.join(" › ")).toStdString());
        SlotMenuLogic fresh;
        ASSERT_TRUE(fresh.open(c.slot));
        const QString item = fresh.item(c.path);
        ASSERT_FALSE(item.isEmpty());
        EXPECT_EQ(fresh.press(item), Error::Success);

        EXPECT_FALSE(fresh.logic.node("slotMenu"));
        EXPECT_EQ(fresh.strip(1), c.after);
        const QString slot = QString::fromLatin1(c.slot).remove("/list");
        EXPECT_EQ(fresh.logic.slotMenuPicks(), QStringList{slot + " " + c.path.join(" › ")});
        EXPECT_EQ(fresh.logic.project().undoHistory.last().action, c.loaded);
        const QStringList log = fresh.logic.log();
        EXPECT_EQ(log.mid(log.indexOf("slot menu close " + slot), 2),
                  QStringList({"slot menu close " + slot, "insert " + slot + " " + c.loaded}));
        // The strip is drawn anew with the plug-in in its slot.
        EXPECT_EQ(fresh.logic.node(slot)->value("AXDescription"), Value(QString::fromLatin1(c.loaded)));
    }
}

TEST(LogicSlotMenuPickTest, AFolderPressLoadsNothingAndUndoingAPickRestoresTheSlot) {
    SlotMenuLogic sim;
    ASSERT_TRUE(sim.open("inspector/strip/audioFx/1"));
    EXPECT_EQ(sim.press(sim.item({"Réverbération"})), Error::Success);
    EXPECT_TRUE(sim.logic.node("slotMenu"));
    EXPECT_EQ(sim.strip(1).audioFx, QStringList{"Compressor"});
    EXPECT_EQ(sim.press(sim.item({"Réverbération", "SilverVerb", "Mono"})), Error::Success);
    EXPECT_EQ(sim.strip(1).audioFx, QStringList({"Compressor", "SilverVerb"}));

    ASSERT_EQ(sim.press("menu/edit/undo"), Error::Success);
    EXPECT_EQ(sim.strip(1).audioFx, QStringList{"Compressor"});
}

TEST(LogicSlotMenuMixerTest, APickInAMixerStripsSlotSelectsItsTrackAndLoadsThere) {
    LogicProject project = LogicProject::demo(Language::fr);
    project.mixerShown = true;
    SlotMenuLogic sim(project);
    ASSERT_TRUE(sim.open("mixer/strip/2/audioFx/1", "AXShowMenu"));
    EXPECT_EQ(sim.press(sim.item({"Égaliseur", "Match EQ"})), Error::Success);
    EXPECT_EQ(sim.logic.project().selected, 2);
    EXPECT_EQ(sim.strip(2).audioFx, QStringList({"Channel EQ", "Match EQ"}));
}

} // namespace
