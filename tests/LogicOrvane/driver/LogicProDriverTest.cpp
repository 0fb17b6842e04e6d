/*
 * Checks the driver's text helpers on plain values, then the driver itself over the fixture's
 * process id and fake services. Tests that call start() get a simulated Logic in a chosen
 * interface language and language setting; the others run without an interface or build a small
 * accessibility tree by hand. What the driver does is read back from its return values, from the
 * stored defaults and from a Journal of its log lines. Work meant for the main thread is queued,
 * so tests that use a worker thread must run that queue before they join it.
 */
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/capture/LogicCaptureTracks.h"
#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "LogicOrvane/driver/Windows.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"

#include <gtest/gtest.h>
#include <thread>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicDriverFixture;
using orvane::platform::ax::Node;
using Language = orvane::sim::logic::LogicTexts::Language;

namespace {

// Collects log lines as "level: text", for example "info: …". The closure returned by log() holds
// a pointer to this object, so a Journal must stay in place and outlive the driver that was given
// it.
struct Journal {
    QStringList lines;
    DAWSession::Log log() {
        return [this](LogLevel level, const QString& text) { lines << level.rawValue() + ": " + text; };
    }
};

TEST(LogicDriverTexts, DefaultTrackNameKeys) {
    // A recognised default name, in whichever language, becomes a kind, "#" and its number, so "
    // Inst 3 " gives "inst#3" and "Strum. 4" gives "inst#4". Surrounding blanks, case and a
    // no-break space before the number do not matter. An unknown word, a missing number or a
    // second number returns the name unchanged. A number too long for an integer, such as the 21
    // digits here, gives -1 instead of failing.
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {" Inst 3 ", "inst#3"},   {"\tInstrumento 12", "inst#12"},
        {"Strum. 4", "inst#4"},   {"Aux. 2", "aux#2"},
        {"Audio 1", "audio#1"},   {"Inst", "Inst"},
        {"Piano 12", "Piano 12"}, {"Inst 123456789012345678901", "inst#-1"},
        {"Inst 3 4", "Inst 3 4"}, {"INSTR\u00a07", "inst#7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultTrackNameKey(QString::fromUtf8(c.name)), QString::fromUtf8(c.key)) << c.name;
}

TEST(LogicDriverTexts, SlotsTitlesAndOverflowingLists) {
    // Three plug-in types share the instrument slot, music effects included; the plain effect type
    // goes to the audio effects slot.
    EXPECT_EQ(logicSlot(PluginType::instrument), InsertionSlot::instrument);
    EXPECT_EQ(logicSlot(PluginType::musicEffect), InsertionSlot::instrument);
    EXPECT_EQ(logicSlot(PluginType::generator), InsertionSlot::instrument);
    EXPECT_EQ(logicSlot(PluginType::effect), InsertionSlot::audioFX);
    EXPECT_EQ(logicSlot(PluginType::midiProcessor), InsertionSlot::midiFX);
    // These types have no slot in a channel strip, which is reported as an absent value rather
    // than as a default slot.
    for (const PluginType type : {PluginType::mixer, PluginType::panner, PluginType::formatConverter,
                                  PluginType::offline, PluginType::output, PluginType::unknown})
        EXPECT_EQ(logicSlot(type), std::nullopt) << type.rawValue().toStdString();

    // A main window title is a project name, " - " and a tracks label. The label alone or an empty
    // ending is not enough, and the project name may itself contain the separator, as in "A - B -
    // Pistes".
    for (const auto& [title, expected] :
         std::initializer_list<std::pair<std::optional<QString>, bool>>{{"Projet.logicx", false},
                                                                        {"A - B - Pistes", true},
                                                                        {"Pistes", false},
                                                                        {"Song - Tracks", true},
                                                                        {"Démo - Mixer", false},
                                                                        {"Démo - ", false},
                                                                        {std::nullopt, false}})
        EXPECT_EQ(isMainWindowTitle(title), expected) << title.value_or("(none)").toStdString();

    // The last argument is how many items are shown; the rest are counted. Four items with a limit
    // of 2 leave "2 autres", a limit of 3 leaves the singular "1 autre", and a limit of 4 adds no
    // tail. With a limit of 0 the separator still precedes the ellipsis.
    const QStringList four{"A", "B", "C", "D"};
    EXPECT_EQ(joinedWithOverflow(four, ", ", 2), "A, B, … et 2 autres");
    EXPECT_EQ(joinedWithOverflow(four, ", ", 3), "A, B, C, … et 1 autre");
    EXPECT_EQ(joinedWithOverflow(four, ", ", 4), "A, B, C, D");
    EXPECT_EQ(joinedWithOverflow(four.mid(0, 3), ", ", 0), ", … et 3 autres");
}

class LogicProDriverTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    // Builds a new driver at each call, so a test can make the driver look at a changed interface
    // again by calling this once more.
    LogicProDriver driver(Journal& journal) { return LogicProDriver(pid, journal.log(), services()); }
};

TEST_F(LogicProDriverTest, RememberedListsAreWrittenSortedAndOnlyWhenTheyChange) {
    Journal journal;
    const LogicProDriver session = driver(journal);
    EXPECT_FALSE(session.remembered().isStereoOnly("b"));
    session.remembered().rememberStereoOnly("b");
    session.remembered().rememberStereoOnly("a");
    EXPECT_EQ(defaults.stringArray(RememberedComponents::stereoOnlyKeysSetting()), (QStringList{"a", "b"}));
    EXPECT_TRUE(session.remembered().isStereoOnly("b"));
    // Remembering a key already held and forgetting one that is absent must both leave the stored
    // settings untouched, hence the unchanged write count.
    const int writes = defaults.writes();
    session.remembered().rememberStereoOnly("a");
    session.remembered().forgetLegacyMenu("a");
    EXPECT_EQ(defaults.writes(), writes);

    session.remembered().rememberLegacyMenu("x");
    EXPECT_TRUE(session.remembered().isLegacyMenu("x"));
    session.remembered().forgetLegacyMenu("x");
    // Forgetting the last key stores an empty list; the setting is not removed.
    EXPECT_EQ(defaults.object(RememberedComponents::legacyMenuKeysSetting()), QVariantList{});
    // Another type reads as an empty list and is replaced.
    defaults.set(RememberedComponents::stereoOnlyKeysSetting(), "a");
    EXPECT_FALSE(session.remembered().isStereoOnly("a"));
    session.remembered().rememberStereoOnly("c");
    EXPECT_EQ(defaults.stringArray(RememberedComponents::stereoOnlyKeysSetting()), QStringList{"c"});
}

TEST_F(LogicProDriverTest, TheLanguageIsDetectedOnceInEachLanguage) {
    const std::pair<Language, const char*> languages[] = {
        {Language::en, "en"}, {Language::fr, "fr"}, {Language::de, "de"}, {Language::es, "es"}, {Language::it, "it"}};
    for (const auto& [language, code] : languages) {
        SCOPED_TRACE(code);
        // The first argument is the language of the interface, the second the one in the setting.
        // They agree here, so the summary must carry no warning sign.
        start(language, code);
        Journal journal;
        LogicProDriver session = driver(journal);
        EXPECT_EQ(session.labels().language().code, code);
        EXPECT_EQ(session.labels().language().language, LogicLanguage::fromRaw(QString::fromLatin1(code)));
        EXPECT_FALSE(session.labels().language().summary.contains("⚠"));
        // The language was already detected above, so asking again must send no further
        // accessibility request to the application.
        const qint64 requests = logic->application()->requestCount();
        session.labels().language();
        EXPECT_EQ(logic->application()->requestCount(), requests);
    }
    // The last turn of the loop left the Italian interface running, and this new driver detects it
    // for itself.
    Journal journal;
    LogicProDriver italian = driver(journal);
    EXPECT_EQ(italian.labels().localizedLabel(LogicLabel::windowMenu), "Finestra");
    EXPECT_EQ(italian.labels().localizedLabel(LogicLabel::audioUnits), "Audio Units");
}

TEST_F(LogicProDriverTest, AnInterfaceThatIsNotInTheLanguageOfTheSettingIsFlagged) {
    start(Language::fr, "de");
    Journal journal;
    LogicProDriver session = driver(journal);
    // The interface wins over the setting: the Edit menu and the window title both point to
    // French, so the result is "fr" although the setting says "de", and the disagreement is added
    // as a warning.
    EXPECT_EQ(session.labels().language().summary,
              "fr — réglage : de (langues préférées : de) ; menu « Édition » → fr ; fenêtre « … - Pistes » → fr ; ⚠ "
              "l'interface ne correspond pas au réglage");
    session.logEnvironment();
    EXPECT_EQ(journal.lines, (QStringList{"info: Logic utilisé : Logic Pro 11.1 (build 6140) — com.apple.logic10 — " +
                                              workspace.registered["com.apple.logic10"].first() + " (fermé)",
                                          "info: Langue de Logic : " + session.labels().language().summary}));
}

TEST_F(LogicProDriverTest, WithoutLogicsInterfaceLabelsAreEnglish) {
    // With no registered application and no call to start(), there is neither a setting nor a menu
    // to read. The code becomes "?" and labels fall back to English.
    workspace.registered.clear();
    Journal journal;
    LogicProDriver session = driver(journal);
    EXPECT_EQ(session.labels().language().summary, "? — réglage illisible");
    EXPECT_EQ(session.labels().localizedLabel(LogicLabel::windowMenu), "Window");
    EXPECT_EQ(session.labels().localizedLabel(LogicLabel::vintageEQCollection), "Vintage EQ Collection");
}

TEST_F(LogicProDriverTest, TheEditMenuCandidateIsTheLabelledItemElseTheFourth) {
    const auto app = platform::ax::Application::make(pid, clock);
    accessibility.addApplication(app);
    const auto bar = app->root()->addChild(Node::make("AXMenuBar"));
    app->root()->set("AXMenuBar", bar->element());
    for (const char* title : {"A", "B", "C"})
        bar->addChild(Node::make("AXMenuBarItem"))->set("AXTitle", title);
    Journal journal;
    // Three items give no candidate. Adding "D" makes it the fourth, taken by position; the Edit
    // menu usually stands there on a Mac, after the Apple, application and File menus. "MODIFICA"
    // is then fifth, yet wins because its text matches a known label.
    EXPECT_EQ(driver(journal).labels().languageMenuItem(), std::nullopt);
    bar->addChild(Node::make("AXMenuBarItem"))->set("AXTitle", "D");
    EXPECT_EQ(driver(journal).labels().languageMenuItem()->title(), "D");
    bar->addChild(Node::make("AXMenuBarItem"))->set("AXTitle", "MODIFICA");
    EXPECT_EQ(driver(journal).labels().languageMenuItem()->title(), "MODIFICA");
}

TEST_F(LogicProDriverTest, LabelReportsOncePerTextAndAtMostEightyElements) {
    workspace.registered.clear();
    Journal journal;
    LogicProDriver session = driver(journal);
    session.labels().reportUnlistedLabel(LogicLabel::bypass, "Umgehen");
    session.labels().reportUnlistedLabel(LogicLabel::bypass, "UMGEHEN!");
    session.labels().reportUnlistedLabel(LogicLabel::bypass, "");
    session.labels().reportUnlistedLabel(LogicLabel::open, "Umgehen");
    // Four calls give two lines. "UMGEHEN!" counts as the "Umgehen" already reported for bypass,
    // since case and punctuation are ignored, and the empty text is skipped. The same word for
    // another label is reported again.
    ASSERT_EQ(journal.lines.size(), 2);
    EXPECT_EQ(journal.lines[0], "info: « bypass » reconnu par la structure, libellé « Umgehen » absent de LogicLabels "
                                "(langue de Logic = ? — réglage illisible).");

    // The list holds one empty text and 85 numbers. The empty one is dropped before counting, so
    // 80 are shown and 85 - 80 = 5 are summed up.
    QStringList seen{""};
    for (int i = 1; i <= 85; ++i)
        seen << QString::number(i);
    session.labels().reportLabelNotFound("Window", seen);
    EXPECT_TRUE(journal.lines.last().startsWith(
        "warning: Libellé « Window » introuvable : langue de Logic = ? — réglage illisible ? Éléments vus : 1 · 2 · "));
    EXPECT_TRUE(journal.lines.last().endsWith(" · 80 · … et 5 autres."));
    // A second report for the same label is still written, unlike those for unlisted labels.
    // Nothing remains once the empty texts are dropped, hence "(aucun)".
    session.labels().reportLabelNotFound("Window", {"", ""});
    EXPECT_TRUE(journal.lines.last().endsWith("Éléments vus : (aucun)."));
    LogicCaptureTracks(session).warnTestTrackUnidentified("Inst 3", "deux pistes portent ce nom");
    EXPECT_EQ(journal.lines.last(),
              "warning: Piste de test « Inst 3 » introuvable sous son nom et non identifiable avec "
              "certitude (deux pistes portent ce nom) : elle ne sera ni utilisée ni supprimée.");
}

TEST_F(LogicProDriverTest, ProjectWindowAndBrowserPanel) {
    start(Language::fr, "fr");
    Journal journal;
    const auto window = projectWindow(driver(journal).app);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), "Démo - Pistes");

    // A snapshot filled in by hand tests the naming rule alone. "Bibliothèque" is known without
    // help, "Loops" needs the extra names passed in and matches them whatever the case, and a
    // window is refused even when its title matches.
    AXNode::Snapshot group;
    group.role = "AXGroup";
    group.title = "Bibliothèque";
    group.description = "";
    EXPECT_TRUE(isBrowserPanel(group));
    group.title = "Loops";
    EXPECT_FALSE(isBrowserPanel(group));
    EXPECT_TRUE(isBrowserPanel(group, {"loops"}));
    group.role = "AXWindow";
    EXPECT_FALSE(isBrowserPanel(group, {"loops"}));

    // The Browser's button found at depth 5, not at depth 6.
    const auto app = platform::ax::Application::make(99, clock);
    accessibility.addApplication(app);
    // Builds a chain of nested groups below a top group that counts as depth 0, and marks the
    // deepest one. deep(5) thus has five levels under the panel, the furthest at which the
    // identifier is still found. The marked node is itself a group, so the identifier is enough,
    // whatever the role.
    const auto deep = [&](int depth) {
        auto top = Node::make("AXGroup");
        auto node = top;
        for (int level = 1; level <= depth; ++level)
            node = node->addChild(Node::make("AXGroup"));
        node->set("AXIdentifier", "replaceOnSelectionButton");
        app->root()->addChild(top);
        return AXNode(top->element()).snapshot();
    };
    EXPECT_TRUE(isBrowserPanel(deep(5)));
    EXPECT_FALSE(isBrowserPanel(deep(6)));
}

TEST_F(LogicProDriverTest, WithoutAMainWindowTitleTheLargestStandardWindowIsTheProjects) {
    const auto app = platform::ax::Application::make(pid, clock);
    accessibility.addApplication(app);
    platform::ax::Value::List windows;
    // Adds a window and publishes the whole list again, so AXWindows holds those made so far. An
    // empty size sets no AXSize, which leaves the window without a usable frame.
    const auto window = [&](const char* title, const char* subrole, QSizeF size) {
        auto made = app->root()->addChild(Node::make("AXWindow"));
        made->set("AXTitle", title).set("AXSubrole", subrole).set("AXPosition", platform::ax::Value::point({0, 0}));
        if (!size.isEmpty())
            made->set("AXSize", platform::ax::Value::size(size));
        windows.push_back(made->element());
        app->root()->set("AXWindows", platform::ax::Value(windows));
    };
    Journal journal;
    window("Chromaverb", "AXFloatingWindow", {2000, 2000});
    EXPECT_EQ(projectWindow(driver(journal).app)->title(), "Chromaverb") << "no standard window: all count";
    window("Démo", "AXStandardWindow", {800, 600});
    window("Démo 2", "AXStandardWindow", {1000, 600});
    window("Sans cadre", "AXStandardWindow", {});
    // The floating window is the largest but no longer counts once a standard one exists. Among
    // those, 1000 × 600 beats 800 × 600, and the window without a size cannot win.
    EXPECT_EQ(projectWindow(driver(journal).app)->title(), "Démo 2");
    // At 10 × 10 this is the smallest sized window, yet its main window title takes precedence
    // over any size.
    window("Démo - Tracks", "AXStandardWindow", {10, 10});
    EXPECT_EQ(projectWindow(driver(journal).app)->title(), "Démo - Tracks");
}

TEST_F(LogicProDriverTest, OnMainThreadRunsThereAndWaitsForTheAnswer) {
    Journal journal;
    LogicProDriver session = driver(journal);
    // Called from the main thread, the closure runs at once, with no need to run the queue.
    EXPECT_EQ(session.onMainThread([&] { return queue.isMainThread(); }), true);
    std::optional<QString> answer;
    std::thread worker([&] { answer = session.onMainThread([&] { return QString("sur le fil principal"); }); });
    // The worker blocks until its closure has run on this thread, so the queue has to run before
    // join(); joining first would leave both threads waiting.
    EXPECT_TRUE(queue.runUntil([&] { return answer.has_value(); }));
    worker.join();
    EXPECT_EQ(answer, "sur le fil principal");
}

TEST_F(LogicProDriverTest, ASessionsAlertsAreAskedOnTheMainThread) {
    Journal journal;
    LogicProDriver session = driver(journal);
    QList<bool> onMain;
    // Records the thread of each alert and answers with the first button. The second member is
    // true, and the setting checked at the end of the test is stored as a result.
    prompter.onAlert = [&](const platform::AlertRequest&) {
        onMain << queue.isMainThread();
        return platform::AlertResponse{0, true, {}};
    };
    std::optional<bool> created, replaced, stackReplaced;
    std::thread worker([&] {
        created = session.confirmNewInstrumentTrack("Batterie", "est une pile de pistes (Track Stack)", "Alchemy");
        replaced = session.confirmInstrumentReplacement("Basse", "Alchemy", "Vocoder");
        stackReplaced = session.confirmStackReplacement("Batterie", "Drum Machine Designer", 2, 0);
    });
    // The worker asks its three questions in order, so an answer to the last one means the first
    // two have been answered as well.
    EXPECT_TRUE(queue.runUntil([&] { return stackReplaced.has_value(); }));
    worker.join();
    EXPECT_EQ(onMain, (QList<bool>{true, true, true}));
    EXPECT_TRUE(*created && *replaced && *stackReplaced);
    EXPECT_TRUE(defaults.boolValue(LogicAlerts::alwaysCreateSetting()));
}

TEST_F(LogicProDriverTest, ACleanUpWithoutAProjectWindowLeavesItsInsertionErrorToTheCore) {
    Journal journal;
    LogicProDriver session = driver(journal);
    // No interface was started, so no project window can be found. The error must reach the caller
    // without a log line, or the failure would be reported twice.
    EXPECT_THROW(session.clear(StripCleanup::all), InsertionError);
    EXPECT_TRUE(journal.lines.isEmpty());
}

} // namespace
