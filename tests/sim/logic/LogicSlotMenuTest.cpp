// The simulated Logic's slot menus as the driver meets them: the entries each kind of slot offers
// and a pressed plug-in loaded into its slot, on virtual time.

#include "sim/logic/LogicSlotMenu.h"
#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/LogicLabelRow.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "platform/fakes/FakeComponentRegistry.h"
#include "tests/sim/logic/SimulatedLogicFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace orvane::sim::logic;
using namespace std::chrono_literals;
using orvane::sim::logic::testing::SimulatedLogicFixture;
using Language = LogicTexts::Language;
using Entry = LogicSlotMenu::Entry;
using Kind = LogicSlotMenu::Kind;

namespace {

// Looks at this one level, not into submenus, and gives the first entry with the title, or null.
// The pointer goes into the caller's vector, so it holds as long as that vector is alive and
// unchanged.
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
        // The empty second argument means no Audio Units: the menu holds Logic's own instruments
        // alone.
        const std::vector<Entry> menu = LogicSlotMenu::build(Kind::instrument, {}, c.language);
        const Entry* utility = child(menu, QString::fromUtf8(c.utility));
        ASSERT_TRUE(utility) << c.utility;
        EXPECT_EQ(titles(utility->submenu), QStringList({"Gain", QString::fromUtf8(c.external)}));
        for (const Entry& entry : utility->submenu) {
            // Marks an entry whose submenu offers channel variants of one plug-in, not further
            // plug-ins: here Mono and the language's word for stereo.
            EXPECT_TRUE(entry.variants);
            EXPECT_EQ(titles(entry.submenu),
                      QStringList({"Mono", LogicTexts::text(LogicTexts::Text::stereo, c.language)}));
        }
        // Also at the top level, among the instruments.
        EXPECT_TRUE(child(menu, QString::fromUtf8(c.external))) << c.external;
        // Gain is not at the top level, while the external instrument stands in both places.
        EXPECT_FALSE(child(menu, "Gain"));
    }
}

// The plug-ins a press loads anywhere under these entries.
QStringList pluginsUnder(const std::vector<Entry>& entries) {
    QStringList all;
    for (const Entry& entry : entries) {
        // The plug-in's own entry, titled like the plug-in. Its variants carry the same plugin
        // under another title, such as Mono, so the search stops here and counts the plug-in once;
        // a folder is searched to its full depth.
        if (!entry.plugin.isEmpty() && entry.plugin == entry.title)
            all << entry.plugin;
        else
            all << pluginsUnder(entry.submenu);
    }
    return all;
}

// Every one of Logic's own plug-ins the driver knows is in the menu of its slot kind, in every
// language, under its name or one of its other names; an effect in its category's submenu.
TEST(LogicSlotMenuTest, EveryPluginOfTheNativeCatalogueIsInItsSlotKindsMenuInEachLanguage) {
    using logic::LogicPluginTables;
    for (const Language language : {Language::en, Language::fr, Language::de, Language::es, Language::it}) {
        for (const LogicPluginTables::Entry& native : LogicPluginTables::entries()) {
            const Kind kind = native.type == PluginType::instrument ? Kind::instrument
                              : native.type == PluginType::effect   ? Kind::audioEffect
                                                                    : Kind::midiEffect;
            const std::vector<Entry> menu = LogicSlotMenu::build(kind, {}, language);
            QStringList listed;
            if (native.category) {
                // A category has several names; those that are not in this menu are passed over. A
                // plug-in filed under the wrong category is therefore missing from the list, even
                // when it stands elsewhere in the menu.
                for (const QString& title : LogicPluginTables::categoryNames(*native.category)) {
                    if (const Entry* category = child(menu, title))
                        listed << pluginsUnder(category->submenu);
                }
            } else {
                listed = pluginsUnder(menu);
            }
            QStringList names = LogicPluginTables::displayNames(native.name);
            // The one Logic translates.
            if (native.name == QLatin1String("External Instrument"))
                names << logic::LogicLabel(logic::LogicLabel::externalInstrument).row().allTexts();
            EXPECT_TRUE(
                std::any_of(names.begin(), names.end(), [&](const QString& name) { return listed.contains(name); }))
                << native.name.toStdString() << " in language " << int(language);
        }
    }
}

// The simulated Logic on `project`, its slot menus' submenus filled with the menu.
struct SlotMenuLogic : SimulatedLogicFixture {
    // The French demo is the default, which is why the tests below ask for French titles. Submenus
    // are filled without delay and the list of units is empty, so item() can walk down to a
    // variant as soon as the menu shows.
    explicit SlotMenuLogic(LogicProject project = LogicProject::demo(Language::fr))
        : SimulatedLogicFixture(std::move(project)) {
        logic.setSlotSubmenus(true, 0ms);
        logic.setAudioUnits({});
    }
    // The handle of the item at the end of `path` in the open slot menu; empty when there is none.
    QString item(const QStringList& path) const {
        // A handle is built from places, not titles: the first entry of the second item is
        // "slotMenu/1/0". The children of an item hang under its handle plus "/menu", whereas the
        // top menu is a node of its own. An empty path gives "slotMenu" without a look at the
        // tree.
        QString owner = QStringLiteral("slotMenu");
        for (const QString& title : path) {
            const auto menu = logic.node(owner == QLatin1String("slotMenu") ? owner : owner + "/menu");
            if (!menu)
                return {};
            const QList<std::shared_ptr<Node>> items = menu->children();
            qsizetype index = 0;
            while (index < items.size() && items[index]->value("AXTitle") != Value(title))
                ++index;
            // The empty answer lets a test ask whether an entry is offered at all; the check above
            // gives it too, when the menu is not open or an item has no submenu.
            if (index == items.size())
                return {};
            owner += QStringLiteral("/%1").arg(index);
        }
        return owner;
    }
    // Opens `slot`'s menu with `action` and waits until it shows.
    bool open(const QString& slot, const QString& action = QStringLiteral("AXPress")) {
        // A refused action ends here, so false means either a refusal or a menu that did not show.
        if (press(slot, action) != Error::Success)
            return false;
        // The default delay of a slot menu: the gesture tests below find it closed at 250 ms and
        // open at 300 ms.
        wait(300ms);
        return logic.node("slotMenu") != nullptr;
    }
    LogicProject::Strip strip(int track) const { return logic.project().track(track)->strip; }
};

TEST(LogicSlotMenuPickTest, APressedPluginOrVariantIsLoadedIntoItsSlotReplacingWhatWasThere) {
    const struct {
        const char* slot;
        // The titles from the top of the menu down. The path may end at the plug-in, as with Tape
        // Delay, or at one of its variants, as with ChromaVerb in Stéréo.
        QStringList path;
        const char* loaded;
        // The whole strip is compared: MIDI effects, instrument, audio effects and input, in this
        // order. So picking Gain in Mono must also turn the input to mono, while the effects stay.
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
         {{}, "Gain", {"Compressor"}, LogicProject::Input::mono}},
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
        // A new simulation for each case, since a pick changes the strip the next one would start
        // from.
        SlotMenuLogic fresh;
        ASSERT_TRUE(fresh.open(c.slot));
        const QString item = fresh.item(c.path);
        ASSERT_FALSE(item.isEmpty());
        EXPECT_EQ(fresh.press(item), Error::Success);

        EXPECT_FALSE(fresh.logic.node("slotMenu"));
        EXPECT_EQ(fresh.strip(1), c.after);
        // A loaded slot is opened through its list button, but the picks and the log name the
        // slot: "inspector/strip/audioFx/0/list" becomes "inspector/strip/audioFx/0".
        const QString slot = QString::fromLatin1(c.slot).remove("/list");
        EXPECT_EQ(fresh.logic.slotMenuPicks(), QStringList{slot + " " + c.path.join(" › ")});
        EXPECT_EQ(fresh.logic.project().undoHistory.last().action, c.loaded);
        const QStringList log = fresh.logic.log();
        // Takes the closing line and the one right after it, which fixes the order: the menu
        // closes first, then the plug-in goes in, with nothing logged between.
        EXPECT_EQ(log.mid(log.indexOf("slot menu close " + slot), 2),
                  QStringList({"slot menu close " + slot, "insert " + slot + " " + c.loaded}));
        // The strip is drawn anew with the plug-in in its slot.
        EXPECT_EQ(fresh.logic.node(slot)->value("AXDescription"), Value(QString::fromLatin1(c.loaded)));
    }
}

TEST(LogicSlotMenuPickTest, AFolderPressLoadsNothingAndUndoingAPickRestoresTheSlot) {
    SlotMenuLogic sim;
    ASSERT_TRUE(sim.open("inspector/strip/audioFx/1"));
    // A press on a folder is answered with Success too, so the open menu and the unchanged strip
    // are what tell it from a pick.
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
    // The demo starts on track 1, so the selection has moved to the track of the strip that was
    // used.
    EXPECT_EQ(sim.logic.project().selected, 2);
    EXPECT_EQ(sim.strip(2).audioFx, QStringList({"Channel EQ", "Match EQ"}));
}

} // namespace

// Follows the titles down, one level for each, and gives null at the first that is missing. An
// empty path gives null as well, since nothing was looked up. As with child, the pointer goes into
// the menu, which must outlive it.
const Entry* at(const std::vector<Entry>& menu, const QStringList& path) {
    const std::vector<Entry>* entries = &menu;
    const Entry* found = nullptr;
    for (const QString& title : path) {
        found = child(*entries, title);
        if (!found)
            return nullptr;
        entries = &found->submenu;
    }
    return found;
}

TEST(LogicSlotMenuLookTest, VariantsOfferedDisabledOrNoneReplaceAPluginsUsualOnes) {
    using Variant = LogicSlotMenu::Variant;
    LogicSlotMenu::Look look;
    // Each list stands in place of the plug-in's usual variants. A second value of false greys a
    // variant; an empty list leaves the plug-in with no submenu at all.
    look.variants = {{"Tape Delay", {{Variant::mono}, {Variant::monoToStereo}}},
                     {"Channel EQ", {{Variant::mono}, {Variant::stereo, false}, {Variant::monoToStereo}}},
                     {"Compressor", {}}};
    LogicSlotMenu::Shown monoStrip;
    // Needed for "Mono->Stéréo" to show: a variant set by the look is left out on a strip it does
    // not fit.
    monoStrip.monoStrip = true;
    const auto menu = LogicSlotMenu::build(Kind::audioEffect, {}, Language::fr, look, monoStrip);
    const struct {
        QStringList path;
        QStringList variants;
        std::vector<bool> enabled;
    } cases[] = {
        {{"Délai", "Tape Delay"}, {"Mono", "Mono->Stéréo"}, {true, true}},
        {{"Égaliseur", "Channel EQ"}, {"Mono", "Stéréo", "Mono->Stéréo"}, {true, false, true}},
        // Untouched.
        {{"Délai", "Echo"}, {"Mono", "Stéréo", "Mono->Stéréo", "5.1 (ITU 775)"}, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        const Entry* plugin = at(menu, c.path);
        ASSERT_TRUE(plugin) << c.path.join(" › ").toStdString();
        EXPECT_EQ(titles(plugin->submenu), c.variants);
        std::vector<bool> enabled;
        for (const Entry& variant : plugin->submenu) {
            enabled.push_back(variant.enabled);
            EXPECT_EQ(variant.plugin, c.path.last());
        }
        EXPECT_EQ(enabled, c.enabled);
    }
    const Entry* compressor = at(menu, {"Dynamique", "Compressor"});
    ASSERT_TRUE(compressor);
    // With no variants the entry opens nothing and is itself what a press loads.
    EXPECT_FALSE(compressor->opens);
    EXPECT_EQ(compressor->plugin, "Compressor");
}

// The titles under `path` (the menu's own for an empty path), none when the path leads nowhere.
std::optional<QStringList> titlesAt(const std::vector<Entry>& menu, const QStringList& path) {
    // An empty path gives null in at(), so the top level is handled apart. No value means that
    // there is no such entry; an empty list means an entry without a submenu.
    if (path.isEmpty())
        return titles(menu);
    const Entry* entry = at(menu, path);
    return entry ? std::optional(titles(entry->submenu)) : std::nullopt;
}

TEST(LogicSlotMenuLookTest, VariantsALookSetsAndAudioUnitsNamedForAConfigurationFollowTheStrip) {
    using Variant = LogicSlotMenu::Variant;
    LogicSlotMenu::Look look;
    look.variants = {{"Tape Delay", {{Variant::mono}, {Variant::monoToStereo}}},
                     {"ChromaVerb", {{Variant::surround51}, {Variant::surround71}}},
                     {"Phaser", {{Variant::stereo}, {Variant::configuration, true, "6->6"}}}};
    platform::FakeComponentRegistry registry;
    // The channel configuration is part of the unit's name. The maker before the colon becomes the
    // folder and the rest the entry: "Acme: Wide (s)" shows as "Wide (s)" under Acme.
    registry.add(u"aufx", u"Wms1", u"Acme", "Acme: Wide (m->s)");
    registry.add(u"aufx", u"Wsu1", u"Acme", "Acme: Wide (6->6)");
    registry.add(u"aufx", u"Wst1", u"Acme", "Acme: Wide (s)");
    registry.add(u"aufx", u"Wqu1", u"Acme", "Acme: Wide (4->4)");
    const struct {
        const char* strip;
        // Three flags by place: the legacy form, a mono strip, a surround strip. With none set the
        // strip is stereo.
        LogicSlotMenu::Shown shown;
        std::optional<QStringList> tapeDelay, chromaVerb, phaser, acme;
    } cases[] = {
        {"stereo", {}, QStringList{"Mono"}, std::nullopt, QStringList{"Stéréo"}, QStringList{"Wide (s)"}},
        {"mono",
         {false, true, false},
         QStringList{"Mono", "Mono->Stéréo"},
         std::nullopt,
         QStringList{"Stéréo"},
         QStringList{"Wide (m->s)", "Wide (s)"}},
        {"surround",
         {false, false, true},
         QStringList{"Mono"},
         QStringList{"5.1 (ITU 775)", "7.1 (ITU)"},
         QStringList{"Stéréo", "6->6"},
         QStringList{"Wide (6->6)", "Wide (s)", "Wide (4->4)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strip);
        // The strip filters what the look sets. Tape Delay has Mono and Mono->Stéréo: a mono strip
        // keeps both, a stereo or surround strip just the first. ChromaVerb has surround variants
        // alone, so it drops out of the stereo and mono menus.
        const auto menu = LogicSlotMenu::build(Kind::audioEffect, registry.entries, Language::fr, look, c.shown);
        EXPECT_EQ(titlesAt(menu, {"Délai", "Tape Delay"}), c.tapeDelay);
        // A plug-in none of whose variants fits the strip is not listed.
        EXPECT_EQ(titlesAt(menu, {"Réverbération", "ChromaVerb"}), c.chromaVerb);
        EXPECT_EQ(titlesAt(menu, {"Modulation", "Phaser"}), c.phaser);
        // Units are filtered one by one by their suffix: "(s)" shows on all three strips, "(m->s)"
        // on the mono one, "(6->6)" and "(4->4)" on the surround one, in the order they were
        // added.
        EXPECT_EQ(titlesAt(menu, {"Audio Units", "Acme"}), c.acme);
        // The variants Logic ships stay.
        EXPECT_EQ(titlesAt(menu, {"Délai", "Echo"}), QStringList({"Mono", "Stéréo", "Mono->Stéréo", "5.1 (ITU 775)"}));
    }
}

TEST(LogicSlotMenuLookTest, APluginThisLogicLacksIsInNoMenuTheLegacyOneIncluded) {
    LogicSlotMenu::Look look;
    // Compressor and Silver EQ are effects, one ordinary and one legacy; Alchemy is an instrument
    // and Arpeggiator a MIDI effect, so all three kinds of menu are covered.
    look.absent = {"Compressor", "Silver EQ", "Alchemy", "Arpeggiator"};
    look.legacyMenu = true;
    // Searches all depths by the plug-in an entry loads, not by its title, so a variant counts
    // too. It is a std::function because the lambda calls itself by name through the captured
    // reference.
    const std::function<bool(const std::vector<Entry>&, const QString&)> holds = [&](const std::vector<Entry>& menu,
                                                                                     const QString& plugin) {
        return std::any_of(menu.begin(), menu.end(),
                           [&](const Entry& entry) { return entry.plugin == plugin || holds(entry.submenu, plugin); });
    };
    for (const bool legacy : {false, true}) {
        const auto effects = LogicSlotMenu::build(Kind::audioEffect, {}, Language::fr, look, {legacy, false, false});
        EXPECT_FALSE(holds(effects, "Compressor"));
        EXPECT_FALSE(holds(effects, "Silver EQ"));
        EXPECT_TRUE(holds(effects, "Limiter"));
        // Silver Gate shows in the legacy form alone. That proves the legacy entries are reached,
        // so the absence of Silver EQ comes from the look.
        EXPECT_EQ(holds(effects, "Silver Gate"), legacy);
    }
    EXPECT_FALSE(holds(LogicSlotMenu::build(Kind::instrument, {}, Language::fr, look, {}), "Alchemy"));
    EXPECT_TRUE(holds(LogicSlotMenu::build(Kind::instrument, {}, Language::fr, look, {}), "Sculpture"));
    EXPECT_FALSE(holds(LogicSlotMenu::build(Kind::midiEffect, {}, Language::fr, look, {}), "Arpeggiator"));
}

TEST(LogicSlotMenuLookTest, MakersTitlesPluginsFiledElsewhereAndGeneratorsAmongInstruments) {
    platform::FakeComponentRegistry registry;
    // The first code is the unit's type: aufx is an effect, augn a generator, aumu an instrument.
    registry.add(u"aufx", u"Vrb1", u"Acme", "Acme Audio: Verb One");
    registry.add(u"aufx", u"Vrb2", u"Othr", "Other Co: Verb Two");
    registry.add(u"aufx", u"Dly2", u"Othr", "Other Co: Delay Two");
    registry.add(u"augn", u"Nois", u"Acme", "Acme Audio: Noise Gen");
    registry.add(u"augn", u"Tone", u"Acme", "Acme Audio: Tone Gen");
    registry.add(u"aumu", u"Synt", u"Othr", "Other Co: Synth");
    const auto& units = registry.entries;
    LogicSlotMenu::Look look;
    look.manufacturerTitles = {{"Acme Audio", "ACME-Audio Laboratories"}};
    // Keyed by the plug-in and naming the folder by its shown title, so Verb Two joins the folder
    // made for Acme Audio while Delay Two, by the same maker, stays in Other Co.
    look.filedUnder = {{"Verb Two", "ACME-Audio Laboratories"}};
    look.generatorsAsInstruments = {"Noise Gen"};

    const auto effects = LogicSlotMenu::build(Kind::audioEffect, units, Language::en, look, {});
    const Entry* audioUnits = child(effects, "Audio Units");
    ASSERT_TRUE(audioUnits);
    EXPECT_EQ(titles(audioUnits->submenu), QStringList({"ACME-Audio Laboratories", "Other Co"}));
    EXPECT_EQ(titles(audioUnits->submenu[0].submenu), QStringList({"Verb One", "Verb Two"}));
    EXPECT_EQ(titles(audioUnits->submenu[1].submenu), QStringList{"Delay Two"});

    const auto instruments = LogicSlotMenu::build(Kind::instrument, units, Language::en, look, {});
    ASSERT_TRUE(at(instruments, {"AU Instruments", "ACME-Audio Laboratories", "Noise Gen"}));
    ASSERT_TRUE(at(instruments, {"AU Instruments", "Other Co", "Synth"}));
    ASSERT_TRUE(at(instruments, {"AU Generators", "ACME-Audio Laboratories", "Tone Gen"}));
    // Noise Gen is moved, not copied: it is among the instruments and gone from the generators,
    // where Tone Gen stays.
    EXPECT_FALSE(at(instruments, {"AU Generators", "ACME-Audio Laboratories", "Noise Gen"}));
}

TEST(LogicSlotMenuLookTest, LegacyPluginsShowInTheLegacyMenuOnlyWhenItHasOne) {
    LogicSlotMenu::Look look;
    // Takes both out of their ordinary place and into the legacy folder.
    look.legacyOnly = {"Channel EQ", "Arpeggiator"};
    const struct {
        const char* name;
        Kind kind;
        // Whether this Logic has a separate legacy menu; legacyForm tells whether the menu built
        // is that one. For audio effects the folder is missing just from the ordinary menu beside
        // a legacy one.
        bool legacyMenu;
        bool legacyForm;
        std::optional<QStringList> legacy;
    } cases[] = {
        {"in the ordinary menu", Kind::audioEffect, false, false,
         QStringList({"Dynamique", "Égaliseur", "Réverbération"})},
        {"the ordinary menu beside a legacy one", Kind::audioEffect, true, false, std::nullopt},
        {"the legacy menu", Kind::audioEffect, true, true, QStringList({"Dynamique", "Égaliseur", "Réverbération"})},
        {"MIDI FX, legacy menu", Kind::midiEffect, true, true, QStringList{"Arpeggiator"}},
        {"MIDI FX, ordinary menu", Kind::midiEffect, true, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.legacyMenu = c.legacyMenu;
        const auto menu = LogicSlotMenu::build(c.kind, {}, Language::fr, look, {c.legacyForm, false});
        const Entry* legacy = child(menu, "Anciens modules");
        // Also guards what follows: when the folder is there, c.legacy has a value and can be
        // dereferenced.
        ASSERT_EQ(legacy != nullptr, c.legacy.has_value());
        EXPECT_FALSE(at(menu, {"Égaliseur", "Channel EQ"}));
        EXPECT_FALSE(child(menu, "Arpeggiator"));
        if (!legacy)
            continue;
        EXPECT_EQ(titles(legacy->submenu), *c.legacy);
        if (c.kind == Kind::audioEffect) {
            EXPECT_EQ(titles(at(legacy->submenu, {"Égaliseur"})->submenu),
                      QStringList({"Fat EQ", "Silver EQ", "Channel EQ"}));
        }
    }
    // Nothing moved: the Instrument menu has no Legacy.
    EXPECT_FALSE(child(LogicSlotMenu::build(Kind::instrument, {}, Language::fr, {}, {true, false}), "Anciens modules"));
}

// Gestures, the legacy action, Mono strips and the format button on the demo's strips: track 1
// (Alchemy, Compressor), track 2 (Voix, an audio track in Mono with Channel EQ).
struct SlotGestureLogic : SlotMenuLogic {
    using SlotMenuLogic::SlotMenuLogic;
    void click(const QString& handle) {
        const auto node = logic.node(handle);
        // Read once before the button goes down, so both events hit the same point even if the
        // strip is redrawn between them.
        const QPointF centre = QRectF(*node->value("AXPosition")->asPoint(), *node->value("AXSize")->asSize()).center();
        logic.offerMouse(InputReceiver::Mouse::LeftDown, centre, true);
        logic.offerMouse(InputReceiver::Mouse::LeftUp, centre, true);
    }
    // Whether the slot menu shows once `when` has passed since the start.
    bool menuShownAt(std::chrono::milliseconds when) {
        // The time counts from the start, not from the last call: asking at 250 ms and then at 300
        // ms sleeps 250 and then 50. The times must not go down, and time passed by other means,
        // such as open(), is not counted in elapsed.
        clock.sleep(when - elapsed);
        elapsed = when;
        logic.runDueReactions();
        return logic.node("slotMenu") != nullptr;
    }
    std::chrono::milliseconds elapsed{0};
};

TEST(SlotGestureTest, EachGestureOpensTheMenuAfterItsDelayAPluginWindowOrNothing) {
    using Gesture = SimulatedLogic::SlotGesture;
    using Does = SimulatedLogic::GestureAnswer::Does;
    const struct {
        const char* name;
        Gesture gesture;
        SimulatedLogic::GestureAnswer answer;
        std::function<void(SlotGestureLogic&)> perform;
        std::chrono::milliseconds opensAt;
        QString window;
    } cases[] = {
        {"empty slot's press at 0.9 s",
         Gesture::emptyPress,
         {Does::openMenu, 900ms},
         [](SlotGestureLogic& t) { t.press("inspector/strip/audioFx/1"); },
         900ms,
         {}},
        {"list button's press at 1.1 s",
         Gesture::listPress,
         {Does::openMenu, 1100ms},
         [](SlotGestureLogic& t) { t.press("inspector/strip/instrument/list"); },
         1100ms,
         {}},
        {"empty slot's Show Menu by default",
         Gesture::emptyShowMenu,
         {},
         [](SlotGestureLogic& t) { t.press("inspector/strip/audioFx/1", "AXShowMenu"); },
         300ms,
         {}},
        {"empty slot's click shows the instrument",
         Gesture::emptyClick,
         {Does::openPluginWindow, {}},
         [](SlotGestureLogic& t) { t.click("inspector/strip/audioFx/1"); },
         0ms,
         "Alchemy"},
        {"loaded slot's Show Menu shows its plug-in",
         Gesture::loadedShowMenu,
         {Does::openPluginWindow, {}},
         [](SlotGestureLogic& t) { t.press("inspector/strip/audioFx/0", "AXShowMenu"); },
         0ms,
         "Compressor"},
        {"list button's click does nothing",
         Gesture::listClick,
         {Does::nothing, {}},
         [](SlotGestureLogic& t) { t.click("inspector/strip/audioFx/0/list"); },
         0ms,
         {}},
        {"list button's click by default",
         Gesture::listClick,
         {},
         [](SlotGestureLogic& t) { t.click("inspector/strip/audioFx/0/list"); },
         300ms,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlotGestureLogic fresh;
        // An answer left empty in the table keeps the default, a menu after 300 ms.
        fresh.logic.setSlotGesture(c.gesture, c.answer);
        c.perform(fresh);
        if (c.opensAt > 0ms) {
            // Pins the delay from both sides: for 900 ms the menu is still missing at 850 and
            // there at 900.
            EXPECT_FALSE(fresh.menuShownAt(c.opensAt - 50ms));
            EXPECT_TRUE(fresh.menuShownAt(c.opensAt));
        } else {
            EXPECT_FALSE(fresh.menuShownAt(3s));
        }
        const QStringList windows = fresh.logic.windowHandles();
        EXPECT_EQ(windows.isEmpty() ? QString()
                                    : fresh.logic.node(windows.first())->value("AXTitle")->asString().value(),
                  c.window);
    }
}

TEST(SlotGestureTest, TheLegacyActionOfEverySlotOpensTheLegacyMenuOnlyWhileThereIsOne) {
    SlotGestureLogic sim;
    const QString action = "Afficher le menu des modules hérités\nTarget:0x0\nSelector:(null)";
    EXPECT_EQ(sim.logic.node("inspector/strip/audioFx/1")->actionNames(), QStringList({"AXPress", "AXShowMenu"}));
    LogicSlotMenu::Look look;
    look.legacyMenu = true;
    // The slots are asked for anew once the look is set: their action lists now end with the
    // legacy action.
    sim.logic.setSlotMenuLook(look);
    const struct {
        const char* slot;
        QStringList actions;
    } cases[] = {
        {"inspector/strip/audioFx/1", {"AXPress", "AXShowMenu", action}},
        {"inspector/strip/audioFx/0", {"AXShowMenu", action}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(sim.logic.node(c.slot)->actionNames(), c.actions);
        ASSERT_TRUE(sim.open(c.slot, action));
        EXPECT_FALSE(sim.item({"Anciens modules", "Réverbération", "GoldVerb"}).isEmpty());
        EXPECT_EQ(sim.logic.log().last(), QStringLiteral("slot legacy menu open ") + c.slot);
        ASSERT_TRUE(sim.open(c.slot, "AXShowMenu"));
        // The log's last line tells the two menus apart, as both stand under the same "slotMenu"
        // handle.
        EXPECT_EQ(sim.logic.log().last(), QStringLiteral("slot menu open ") + c.slot);
        // With a legacy menu of its own, this Logic lists no legacy folder in the ordinary one.
        EXPECT_TRUE(sim.item({"Anciens modules"}).isEmpty());
    }
}

TEST(SlotGestureTest, AMonoStripsAudioFXMenuLacksTheStereoOnlyEffects) {
    const struct {
        const char* name;
        int track;
        std::function<void(LogicProject&)> change;
        // True where the strip counts as mono: an audio track set to Mono, or a software
        // instrument strip with no instrument in it.
        bool hidden;
    } cases[] = {
        {"software instrument with an instrument", 1, [](LogicProject&) {}, false},
        {"software instrument without one", 1, [](LogicProject& p) { p.track(1)->strip.instrument.clear(); }, true},
        {"audio track in Mono", 2, [](LogicProject&) {}, true},
        {"audio track in Stereo", 2, [](LogicProject& p) { p.track(2)->strip.input = LogicProject::Input::stereo; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicProject project = LogicProject::demo(Language::fr);
        project.selected = c.track;
        c.change(project);
        SlotGestureLogic sim(project);
        LogicSlotMenu::Look look;
        look.stereoOnly = {"Stereo Spread", "Gain"};
        sim.logic.setSlotMenuLook(look);
        ASSERT_TRUE(sim.open("inspector/strip/audioFx/1"));
        EXPECT_EQ(sim.item({"Imagerie", "Stereo Spread"}).isEmpty(), c.hidden);
        EXPECT_EQ(sim.item({"Utilitaire", "Gain"}).isEmpty(), c.hidden);
        // Not among the stereo-only names, so it stays on all four strips and shows that the
        // folder itself is not what went missing.
        EXPECT_FALSE(sim.item({"Imagerie", "Direction Mixer"}).isEmpty());
    }
}

TEST(SlotGestureTest, ADisabledVariantShowsGreyedAndItsPressTakesNothing) {
    SlotGestureLogic sim;
    LogicSlotMenu::Look look;
    look.variants = {{"Echo", {{LogicSlotMenu::Variant::mono}, {LogicSlotMenu::Variant::stereo, false}}}};
    sim.logic.setSlotMenuLook(look);
    ASSERT_TRUE(sim.open("inspector/strip/audioFx/1"));
    const QString stereo = sim.item({"Délai", "Echo", "Stéréo"});
    ASSERT_FALSE(stereo.isEmpty());
    EXPECT_EQ(sim.logic.node(stereo)->value("AXEnabled"), Value::boolean(false));
    EXPECT_EQ(sim.logic.node(sim.item({"Délai", "Echo", "Mono"}))->value("AXEnabled"), Value::boolean(true));
    // Success says that the press was accepted, not that something was loaded; the open menu, the
    // unchanged strip and the empty list of picks show that it took nothing.
    EXPECT_EQ(sim.press(stereo), Error::Success);
    EXPECT_TRUE(sim.logic.node("slotMenu"));
    EXPECT_EQ(sim.strip(1).audioFx, QStringList{"Compressor"});
    EXPECT_TRUE(sim.logic.slotMenuPicks().isEmpty());
}

TEST(SlotGestureTest, ARefusedFormatPressAnswersItsErrorWhileAClickStillSwitches) {
    LogicProject project = LogicProject::demo(Language::fr);
    project.selected = 2;
    SlotGestureLogic sim(project);
    sim.logic.setFormatPressRefused(Error::Failure);
    EXPECT_EQ(sim.press("inspector/strip/format"), Error::Failure);
    // Called for the time it lets pass, not for its answer: a switch put off until later would
    // have happened by now.
    sim.menuShownAt(500ms);
    EXPECT_EQ(sim.logic.project().track(2)->strip.input, LogicProject::Input::mono);

    const auto before = sim.logic.node("inspector/strip");
    // A mouse click goes another way than the AXPress action, so the refusal does not cover it.
    sim.click("inspector/strip/format");
    sim.menuShownAt(1000ms);
    EXPECT_EQ(sim.logic.project().track(2)->strip.input, LogicProject::Input::stereo);
    // Drawn anew: the old strip's elements left the tree, and the new button is refused too.
    EXPECT_NE(sim.logic.node("inspector/strip"), before);
    EXPECT_EQ(sim.press("inspector/strip/format"), Error::Failure);

    // No value lifts the refusal, and the same press then turns stereo back into mono.
    sim.logic.setFormatPressRefused(std::nullopt);
    EXPECT_EQ(sim.press("inspector/strip/format"), Error::Success);
    sim.menuShownAt(1500ms);
    EXPECT_EQ(sim.logic.project().track(2)->strip.input, LogicProject::Input::mono);
}

TEST(SlotGestureTest, AnInstrumentSlotMayShowTheEffectsMenuASetNumberOfTimes) {
    SlotGestureLogic sim;
    // Counts openings: the first shows the effects, the second the instruments again.
    sim.logic.showEffectsMenuOnInstrument(1);
    ASSERT_TRUE(sim.open("inspector/strip/instrument/list"));
    EXPECT_FALSE(sim.item({"Réverbération"}).isEmpty());
    EXPECT_TRUE(sim.item({"Alchemy"}).isEmpty());
    ASSERT_TRUE(sim.open("inspector/strip/instrument/list"));
    EXPECT_FALSE(sim.item({"Alchemy"}).isEmpty());
    EXPECT_TRUE(sim.item({"Réverbération"}).isEmpty());
}

TEST(SlotGestureTest, AnAbsentGestureLeavesItsActionOutOfTheRedrawnStrip) {
    using Gesture = SimulatedLogic::SlotGesture;
    const SimulatedLogic::GestureAnswer absent{SimulatedLogic::GestureAnswer::Does::absent, {}};
    SlotGestureLogic sim;
    sim.logic.setSlotGesture(Gesture::emptyPress, absent);
    sim.logic.setSlotGesture(Gesture::loadedShowMenu, absent);
    sim.logic.setSlotGesture(Gesture::listPress, absent);
    // The slots begin with different lists, so the same kind of setting leaves different rests:
    // the empty slot had AXPress and AXShowMenu and keeps one, the loaded slot had AXShowMenu
    // alone and keeps none.
    EXPECT_EQ(sim.logic.node("inspector/strip/audioFx/1")->actionNames(), QStringList{"AXShowMenu"});
    EXPECT_EQ(sim.logic.node("inspector/strip/audioFx/0")->actionNames(), QStringList());
    EXPECT_EQ(sim.logic.node("inspector/strip/audioFx/0/list")->actionNames(), QStringList());
    // The list button still answers a click.
    sim.click("inspector/strip/audioFx/0/list");
    EXPECT_TRUE(sim.menuShownAt(300ms));
}

TEST(SlotGestureTest, AnAnswerForOneKindOfSlotComesBeforeTheAnswerForEvery) {
    using Gesture = SimulatedLogic::SlotGesture;
    using Does = SimulatedLogic::GestureAnswer::Does;
    SlotGestureLogic sim;
    // Without a kind the answer holds for all slots; the two that follow name a kind and come
    // before it, so neither list button pressed below does nothing.
    sim.logic.setSlotGesture(Gesture::listPress, {Does::nothing, {}});
    sim.logic.setSlotGesture(Gesture::listPress, {Does::openPluginWindow, {}}, Kind::instrument);
    sim.logic.setSlotGesture(Gesture::listPress, {Does::openMenu, 900ms}, Kind::audioEffect);
    sim.press("inspector/strip/instrument/list");
    // This check takes the clock to 1 s, where the second press is made. Its menu is due 900 ms
    // later, at 1900 ms, and 1850 ms is still too early.
    EXPECT_FALSE(sim.menuShownAt(1s));
    EXPECT_EQ(sim.logic.windowHandles().size(), 1);
    sim.press("inspector/strip/audioFx/0/list");
    EXPECT_FALSE(sim.menuShownAt(1850ms));
    EXPECT_TRUE(sim.menuShownAt(1900ms));
}
