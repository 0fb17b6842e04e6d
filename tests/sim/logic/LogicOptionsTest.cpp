// The simulated Logic program's arguments and where its interface language comes from.

#include "sim/logic/LogicOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane::sim::logic;
using Language = LogicTexts::Language;

namespace {

// Each test gets its own temporary home folder, and parse hands that folder, a system locale and
// an error string to LogicOptions::parse. Preferences and locale are therefore inputs the test
// chooses, not those of the machine running it. A successful parse is judged by the options it
// returns, a failed one by the empty optional and the text left in error.
class LogicOptionsTest : public ::testing::Test {
protected:
    // The caller passes ready-made string elements, in order of preference, and they go into the
    // plist unescaped. A failed ASSERT leaves only this helper, so the test that called it goes on
    // without the file. The QFile closes at the end of the method, so a later parse reads the
    // whole text.
    void writePreferences(const QByteArray& languages) {
        // QFile::open creates a missing file but not its missing folders.
        ASSERT_TRUE(QDir(home.path()).mkpath("Library/Preferences"));
        QFile file(home.filePath("Library/Preferences/com.apple.logic10.plist"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>AppleLanguages</key><array>)" +
                   languages + "</array></dict></plist>");
    }
    // The default locale, pt_BR, is none of the five interface languages, so a test that names no
    // language gets English.
    std::optional<LogicOptions> parse(const QStringList& arguments, const QString& locale = "pt_BR") {
        // Cleared before each parse, so a message left by an earlier failure can't satisfy a later
        // comparison.
        error.clear();
        return LogicOptions::parse(arguments, home.path(), locale, &error);
    }

    // Holds no preferences until writePreferences is called, and is deleted together with the
    // fixture.
    QTemporaryDir home;
    QString error;
};

// Each step adds a source that outranks those before it: English as the last resort, then the
// system locale, then the preferences, then the argument.
TEST_F(LogicOptionsTest, TheLanguageComesFromTheArgumentThePreferencesOrTheSystem) {
    EXPECT_EQ(parse({})->project.language, Language::en);
    // Only the language part of the locale counts: de_AT gives German.
    EXPECT_EQ(parse({}, "de_AT")->project.language, Language::de);
    // pt-PT is passed over because the interface has no Portuguese, and es-ES, the next entry, is
    // taken ahead of fr-FR. The German locale no longer matters.
    writePreferences("<string>pt-PT</string><string>es-ES</string><string>fr-FR</string>");
    EXPECT_EQ(parse({}, "de_AT")->project.language, Language::es);
    // The preferences file is still in place here, so Italian has to beat both Spanish from the
    // file and German from the locale.
    EXPECT_EQ(parse({"--language", "it"}, "de_AT")->project.language, Language::it);
}

TEST_F(LogicOptionsTest, OpensTheProjectItIsGivenElseTheDemo) {
    // Without --project the demo is opened, and the state file's path is kept as it was given.
    const auto demo = parse({"--state-file", "/tmp/state.json"});
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->project.name, "Démo");
    EXPECT_EQ(demo->stateFile, "/tmp/state.json");
    QFile file(home.filePath("song.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A track with nothing but its number is enough for a project. The language is French on
    // purpose, so that it differs from the English expected below.
    file.write(R"({"name": "Chanson", "language": "fr", "tracks": [{"number": 1}]})");
    // Closing flushes what QFile has buffered; without it parse could read an empty or partial
    // file.
    file.close();
    const auto song = parse({"--project", file.fileName()});
    ASSERT_TRUE(song) << error.toStdString();
    EXPECT_EQ(song->project.name, "Chanson");
    // The interface language is the program's, whatever the file says.
    EXPECT_EQ(song->project.language, Language::en);
}

TEST_F(LogicOptionsTest, ABadArgumentSaysWhy) {
    // Portuguese is refused as an argument, although in the preferences or the locale it is merely
    // passed over. A project file that doesn't exist is an error too and doesn't fall back to the
    // demo.
    const std::pair<QStringList, QString> cases[] = {
        {{"--verbose"}, "unknown argument --verbose"},
        {{"--project"}, "--project needs a value"},
        {{"--language", "pt"}, "--language: expected en, fr, de, es or it"},
        {{"--project", "/nonexistent/song.json"}, "/nonexistent/song.json: no such file"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_FALSE(parse(arguments));
        EXPECT_EQ(error, message);
    }
}

TEST_F(LogicOptionsTest, PluginLooksAndOtherWindows) {
    using namespace std::chrono_literals;
    // A look is a plug-in's name, an equals sign and a comma-separated list. For Channel EQ,
    // delay:500 becomes an opening after 500 ms, size:620x420 the window's size, footer a true
    // flag and black:300 a black picture for 300 ms. Repeating the option adds looks for other
    // plug-ins.
    const auto options = parse({"--plugin-look", "Channel EQ=delay:500,size:620x420,footer,black:300", "--plugin-look",
                                "Alchemy=button,black:always", "--plugin-look", "Space Designer=", "--window",
                                "palette", "--window", "transparent"});
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->looks.value("Channel EQ"),
              (LogicPluginLook{LogicPluginLook::Opening::afterDelay, 500ms, QSizeF(620, 420), true, 300ms}));
    EXPECT_EQ(options->looks.value("Alchemy").opening, LogicPluginLook::Opening::onOpenButton);
    // The word always becomes a special value of blackFor where a number of milliseconds would
    // otherwise stand.
    EXPECT_EQ(options->looks.value("Alchemy").blackFor, LogicPluginLook::always);
    // An empty list after the equals sign is accepted and leaves the look at its defaults.
    EXPECT_EQ(options->looks.value("Space Designer"), LogicPluginLook{});
    // The windows keep the order of their arguments.
    EXPECT_EQ(options->windows, (QList<SimulatedLogic::ExtraWindow>{SimulatedLogic::ExtraWindow::palette,
                                                                    SimulatedLogic::ExtraWindow::transparent}));

    // These lack the equals sign or the plug-in's name, use an unknown word, or give a negative
    // delay, a zero width or a width without a height.
    for (const char* bad : {"Channel EQ", "=now", "EQ=later", "EQ=delay:-5", "EQ=size:0x10", "EQ=size:620"})
        EXPECT_FALSE(parse({"--plugin-look", bad})) << bad;
    EXPECT_FALSE(parse({"--window", "inspector"}));
    EXPECT_FALSE(parse({"--window"}));
}

TEST_F(LogicOptionsTest, WhatTheArrowsDoAndWhereTheFocusIs) {
    // The first row gives no argument and expects the same effect as select, which makes select
    // the default.
    const std::pair<QStringList, SimulatedLogic::ArrowEffect> cases[] = {
        {{}, SimulatedLogic::ArrowEffect::selectTrack},
        {{"--arrows", "select"}, SimulatedLogic::ArrowEffect::selectTrack},
        {{"--arrows", "none"}, SimulatedLogic::ArrowEffect::none},
        {{"--arrows", "regions"}, SimulatedLogic::ArrowEffect::moveRegion},
    };
    for (const auto& [arguments, effect] : cases) {
        const auto options = parse(arguments);
        ASSERT_TRUE(options) << error.toStdString();
        EXPECT_EQ(options->arrowEffect, effect);
    }
    EXPECT_FALSE(parse({"--arrows", "notes"}));
    EXPECT_EQ(error, "--arrows: expected select, none or regions");

    // The focus is kept as the word given, while refused or taken and yes or no turn into
    // booleans.
    const auto focused = parse({"--focus", "editor", "--tracks-pane-focus", "refused", "--behind", "yes"});
    ASSERT_TRUE(focused) << error.toStdString();
    EXPECT_EQ(focused->focus, "editor");
    EXPECT_TRUE(focused->tracksPaneRefusesFocus);
    EXPECT_TRUE(focused->behind);
    // The opposite words are accepted explicitly, so a caller can spell out either state.
    const auto plain = parse({"--tracks-pane-focus", "taken", "--behind", "no"});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->tracksPaneRefusesFocus);
    EXPECT_FALSE(plain->behind);
    EXPECT_FALSE(parse({"--behind", "peut-être"}));
    EXPECT_EQ(error, "--behind: expected no or yes");
}

TEST_F(LogicOptionsTest, HowTheNoPluginItemShowsAndHowLongASlotTakesToEmpty) {
    // The defaults come first: the item is shown by its wording, and the removal delay is zero.
    const auto plain = parse({});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->noPluginItem, SimulatedLogic::NoPluginItem::worded);
    EXPECT_EQ(plain->removalDelay, SimulatedLogic::Duration::zero());
    const auto late = parse({"--no-plugin", "position", "--removal-delay", "2500"});
    ASSERT_TRUE(late) << error.toStdString();
    EXPECT_EQ(late->noPluginItem, SimulatedLogic::NoPluginItem::byPosition);
    EXPECT_EQ(late->removalDelay, std::chrono::milliseconds(2500));
    const auto never = parse({"--no-plugin", "absent", "--removal-delay", "never"});
    ASSERT_TRUE(never);
    EXPECT_EQ(never->noPluginItem, SimulatedLogic::NoPluginItem::absent);
    // An empty optional means never, which is not the same as leaving the option out: that gives
    // zero.
    EXPECT_EQ(never->removalDelay, std::nullopt);
    EXPECT_FALSE(parse({"--no-plugin", "aucun"}));
    EXPECT_EQ(error, "--no-plugin: expected worded, position or absent");
    // A negative delay is an error and is not taken for never.
    EXPECT_FALSE(parse({"--removal-delay", "-5"}));
    EXPECT_EQ(error, "--removal-delay: expected milliseconds or never");
}

} // namespace

TEST_F(LogicOptionsTest, TheSlotMenusTheirGesturesAndTheFormatButton) {
    using namespace std::chrono_literals;
    using Variant = LogicSlotMenu::Variant;
    using Gesture = SimulatedLogic::SlotGesture;
    using Does = SimulatedLogic::GestureAnswer::Does;
    // Options that may be repeated add entries, as --variants and --slot-gesture do here. Each
    // value is a separate argument, so names with spaces need no quoting.
    const auto options = parse({"--variants",
                                "Tape Delay=mono,!stereo,m->s",
                                "--variants",
                                "ChromaVerb=5.1,7.1",
                                "--variants",
                                "Compressor=none",
                                "--maker-title",
                                "Acme Audio=ACME-Audio, Inc.",
                                "--filed-under",
                                "Verb Two=Acme Audio",
                                "--generator-as-instrument",
                                "Noise Gen",
                                "--legacy-only",
                                "Channel EQ",
                                "--legacy-menu",
                                "action",
                                "--stereo-only",
                                "Stereo Spread",
                                "--slot-gesture",
                                "empty-press=menu:900",
                                "--slot-gesture",
                                "list-click=window",
                                "--slot-gesture",
                                "instrument:loaded-show-menu=nothing",
                                "--format-switch",
                                "delay:250,unreadable,refused",
                                "--effects-menu-on-instrument",
                                "2"});
    ASSERT_TRUE(options) << error.toStdString();
    const LogicSlotMenu::Look& look = options->slotMenuLook;
    // The order of the list is kept. An exclamation mark keeps the variant in the list but marks
    // it disabled, so !stereo becomes stereo with false.
    EXPECT_EQ(
        look.variants.value("Tape Delay"),
        (std::vector<LogicSlotMenu::Offered>{{Variant::mono}, {Variant::stereo, false}, {Variant::monoToStereo}}));
    EXPECT_EQ(look.variants.value("ChromaVerb"),
              (std::vector<LogicSlotMenu::Offered>{{Variant::surround51}, {Variant::surround71}}));
    // Checked before the value, because looking up a missing key would also give an empty list.
    // The word none has to leave an entry that is present and empty.
    ASSERT_TRUE(look.variants.contains("Compressor"));
    EXPECT_TRUE(look.variants.value("Compressor").empty());
    // The comma belongs to the title here, unlike in --variants, where it separates items.
    EXPECT_EQ(look.manufacturerTitles.value("Acme Audio"), "ACME-Audio, Inc.");
    EXPECT_EQ(look.filedUnder.value("Verb Two"), "Acme Audio");
    EXPECT_EQ(look.generatorsAsInstruments, QSet<QString>{"Noise Gen"});
    EXPECT_EQ(look.legacyOnly, QStringList{"Channel EQ"});
    EXPECT_TRUE(look.legacyMenu);
    EXPECT_EQ(look.stereoOnly, QStringList{"Stereo Spread"});
    ASSERT_EQ(options->slotGestures.size(), 3u);
    // A gesture is filed under itself and an optional kind of slot. Without a prefix the kind is
    // empty; the instrument: prefix below sets it. In menu:900 the number is the delay in
    // milliseconds before the menu.
    EXPECT_EQ(options->slotGestures.at({Gesture::emptyPress, std::nullopt}).does, Does::openMenu);
    EXPECT_EQ(options->slotGestures.at({Gesture::emptyPress, std::nullopt}).delay,
              std::optional<SimulatedLogic::Duration>(900ms));
    EXPECT_EQ(options->slotGestures.at({Gesture::listClick, std::nullopt}).does, Does::openPluginWindow);
    EXPECT_EQ(options->slotGestures.at({Gesture::loadedShowMenu, LogicSlotMenu::Kind::instrument}).does, Does::nothing);
    // One list feeds two options: delay and unreadable go into formatSwitch, while refused sets
    // formatPressRefused to an accessibility error. The word ignored isn't given, so its flag
    // stays false.
    EXPECT_EQ(options->formatSwitch.delay, SimulatedLogic::Duration(250ms));
    EXPECT_FALSE(options->formatSwitch.ignored);
    EXPECT_TRUE(options->formatSwitch.unreadableAfter);
    EXPECT_EQ(options->formatPressRefused, orvane::platform::ax::Error::Failure);
    EXPECT_EQ(options->effectsMenusOnInstrument, 2);

    // Some messages quote what was wrong and others don't. --variants names only the bad item,
    // quad, when the rest is well formed, but the whole value when the equals sign is missing;
    // --slot-gesture quotes its whole value.
    const std::pair<QStringList, QString> bad[] = {
        {{"--variants", "Echo=quad"},
         "--variants: expected mono, stereo, m->s, 5.1, 7.1 or <in>-><out> (! to disable), or none, not quad"},
        {{"--variants", "Echo"}, "--variants: expected <name>=<value>, not Echo"},
        {{"--maker-title", "=Acme"}, "--maker-title: expected <name>=<value>, not =Acme"},
        {{"--legacy-menu", "yes"}, "--legacy-menu: expected submenu or action"},
        {{"--slot-gesture", "inspector:list-press=menu"},
         "--slot-gesture: expected [<kind>:]<gesture>=menu|menu:<ms>|window|nothing|absent, not "
         "inspector:list-press=menu"},
        {{"--slot-gesture", "double-click=menu"},
         "--slot-gesture: expected [<kind>:]<gesture>=menu|menu:<ms>|window|nothing|absent, not double-click=menu"},
        {{"--slot-gesture", "empty-press=menu:soon"},
         "--slot-gesture: expected [<kind>:]<gesture>=menu|menu:<ms>|window|nothing|absent, not empty-press=menu:soon"},
        {{"--format-switch", "delay:-1"},
         "--format-switch: expected delay:<ms>, ignored, unreadable or refused, not delay:-1"},
        {{"--stereo-only"}, "--stereo-only needs a value"},
        {{"--effects-menu-on-instrument", "-1"}, "--effects-menu-on-instrument: expected a number of openings, not -1"},
    };
    for (const auto& [arguments, message] : bad) {
        // The arguments are printed on failure because the rows share one assertion.
        EXPECT_FALSE(parse(arguments)) << arguments.join(" ").toStdString();
        EXPECT_EQ(error, message);
    }
}

TEST_F(LogicOptionsTest, WhatABatchCaptureMeetsLogicsWaysAndItsUserAtWork) {
    using namespace std::chrono_literals;
    using When = SimulatedLogic::QuitMoment::When;
    using Does = LogicOptions::UserAction::Does;
    using Variant = LogicSlotMenu::Variant;
    // The baseline for the check below, where --absent turns the legacy menu on although
    // --legacy-menu isn't given.
    EXPECT_FALSE(parse({})->slotMenuLook.legacyMenu);
    // --reopen-browser and --rename-to-instrument take no value, so the argument after them is
    // read as the next option. -25204 is read as a value in spite of its leading dash.
    const auto options = parse({"--absent",
                                "Compressor",
                                "--absent",
                                "Alchemy",
                                "--variants",
                                "Wide=m->s,6->6",
                                "--plugin-look",
                                "Retro Synth=never",
                                "--reopen-browser",
                                "--stuck-undo",
                                "Arpeggiator",
                                "--stuck-undo",
                                "Chord Trigger",
                                "--stack-undo",
                                "never",
                                "--quit-on",
                                "insertion:3",
                                "--library-button",
                                "stuck",
                                "--rename-to-instrument",
                                "--mixer-selection-refused",
                                "-25204",
                                "--user-action",
                                "insertion2:rename 3=Piano",
                                "--user-action",
                                "1500ms:delete 4",
                                "--user-action",
                                "insertion1:close-main-window"});
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->slotMenuLook.absent, QStringList({"Compressor", "Alchemy"}));
    // Looked for in the legacy menu too, then found nowhere.
    EXPECT_TRUE(options->slotMenuLook.legacyMenu);
    // m->s has a variant of its own, while 6->6 becomes a general configuration that carries its
    // text.
    EXPECT_EQ(options->slotMenuLook.variants.value("Wide"),
              (std::vector<LogicSlotMenu::Offered>{{Variant::monoToStereo}, {Variant::configuration, true, "6->6"}}));
    EXPECT_EQ(options->looks.value("Retro Synth").opening, LogicPluginLook::Opening::never);
    EXPECT_TRUE(options->browserReopened);
    EXPECT_EQ(options->stuckUndos, QStringList({"Arpeggiator", "Chord Trigger"}));
    EXPECT_FALSE(options->stackUndone);
    // The number after insertion: says which insertion is meant, here the third.
    EXPECT_EQ(options->quitMoment, (SimulatedLogic::QuitMoment{When::insertion, 3}));
    EXPECT_TRUE(options->libraryButtonStuck);
    EXPECT_TRUE(options->renamedToInstrument);
    EXPECT_EQ(options->mixerSelectionRefused, orvane::platform::ax::Error::CannotComplete);
    // An action waits for a numbered insertion or for a delay, never both here: insertion2 gives 2
    // and 0 ms, 1500ms gives no insertion and 1500 ms. Fields an action doesn't use stay at zero
    // or empty, such as the track when the main window closes.
    EXPECT_EQ(options->userActions, (QList<LogicOptions::UserAction>{{2, 0ms, Does::renameTrack, 3, "Piano"},
                                                                     {std::nullopt, 1500ms, Does::deleteTrack, 4, {}},
                                                                     {1, 0ms, Does::closeMainWindow, 0, {}}}));
    // An explicit submenu wins over the legacy menu that --absent would otherwise turn on.
    EXPECT_FALSE(parse({"--absent", "Compressor", "--legacy-menu", "submenu"})->slotMenuLook.legacyMenu);
    EXPECT_FALSE(parse({})->project.browserShown);
    EXPECT_TRUE(parse({"--browser", "open"})->project.browserShown);
    // These two moments are written without a number and count as the first.
    EXPECT_EQ(parse({"--quit-on", "new-track"})->quitMoment, (SimulatedLogic::QuitMoment{When::newTrack, 1}));
    EXPECT_EQ(parse({"--quit-on", "delete-track"})->quitMoment, (SimulatedLogic::QuitMoment{When::deleteTrack, 1}));

    // The refused value is appended whole, whichever part of it was wrong.
    const QString userAction =
        "--user-action: expected insertion<n>|<ms>ms:rename <track>=<name>|delete <track>|close-main-window, not ";
    // Insertions count from 1, so insertion:0 is refused. An accessibility error has to be
    // negative, a rename needs a new name after an equals sign, and a deletion needs a track
    // number.
    const std::pair<QStringList, QString> bad[] = {
        {{"--quit-on", "insertion:0"}, "--quit-on: expected insertion:<n>, new-track or delete-track, not insertion:0"},
        {{"--quit-on", "later"}, "--quit-on: expected insertion:<n>, new-track or delete-track, not later"},
        {{"--stack-undo", "twice"}, "--stack-undo: expected once or never"},
        {{"--browser", "shown"}, "--browser: expected closed or open"},
        {{"--library-button", "gone"}, "--library-button: expected stuck or works"},
        {{"--mixer-selection-refused", "25204"},
         "--mixer-selection-refused: expected a negative accessibility error, "
         "not 25204"},
        {{"--user-action", "soon:delete 4"}, userAction + "soon:delete 4"},
        {{"--user-action", "insertion2:rename 3"}, userAction + "insertion2:rename 3"},
        {{"--user-action", "insertion2:delete none"}, userAction + "insertion2:delete none"},
        {{"--stuck-undo"}, "--stuck-undo needs a value"},
    };
    for (const auto& [arguments, message] : bad) {
        EXPECT_FALSE(parse(arguments)) << arguments.join(" ").toStdString();
        EXPECT_EQ(error, message);
    }
}
