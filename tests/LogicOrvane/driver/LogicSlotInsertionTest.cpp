// Inserting through a slot's menu and Logic's legacy form of it, against a slot built here whose
// press opens the ordinary menu and whose custom action opens the legacy menu; Escape and a
// pressed plug-in close the open menu. The plug-ins found only in the legacy menu are kept in the
// user defaults, sorted and written only when the list changes.

#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/InputSynth.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LazyLogicDriver.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"
#include "tests/LogicOrvane/driver/LogicOpenMenu.h"
#include "tests/sim/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicDriverFixture;
using orvane::platform::ax::Application;
using orvane::platform::ax::Error;
using orvane::platform::ax::Node;
using NodePtr = std::shared_ptr<Node>;

namespace {

using M = orvane::logic::testing::MenuTree;

// Two lines on purpose: the driver's journal quotes only the first, as legacyOpened below expects.
const QString legacyAction = QString::fromUtf8("Afficher le menu legacy\nanciens modules");
// The form in which a plug-in is remembered in the user defaults. It sorts before the "zz:other"
// used below, which makes the order of the stored list visible.
const QString chorusKey = "aufx:chor:appl";

// A test builds the menus with menus(), runs an insertion with insert(), then compares what was
// left behind: `opened` for the menus in the order they came up, shown->pressed for the items
// chosen, the journal, and the stored keys. The slot's actions do no more than note their name and
// set shown->open, so which menu is open is decided there.
class LogicSlotInsertionTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    void SetUp() override {
        // The menu titles and the expected journal lines are in French, so the language is set
        // before a driver is made.
        prefer("fr");
        app = Application::make(pid, clock);
        accessibility.addApplication(app);
        // menus() adds its trees through this object, so it has to exist before the first call.
        shown.emplace(*app, synth, pid);
        holder = app->root()->addChild(Node::make("AXGroup"));
        slotNode = app->root()->addChild(Node::make("AXButton"));
    }

    // The slot's ordinary menu and, when `legacy` is given, its legacy action and menu.
    void menus(const std::vector<M>& ordinary, std::optional<std::vector<M>> legacy) {
        // Both menus are put in the tree at once, but neither counts as open until an action of
        // the slot sets shown->open to it.
        const NodePtr ordinaryMenu = shown->add(holder, ordinary);
        slotNode->addAction("AXPress", [this, ordinaryMenu](Node&) {
            opened << "ordinaire";
            shown->open = ordinaryMenu;
            return Error::Success;
        });
        // Without a legacy menu the slot gets no legacy action at all, which is the case of a slot
        // that cannot open one, not of one whose menu is empty.
        if (legacy) {
            const NodePtr legacyMenu = shown->add(holder, *legacy);
            slotNode->addAction(legacyAction, [this, legacyMenu](Node&) {
                opened << "legacy";
                shown->open = legacyMenu;
                return Error::Success;
            });
        }
    }
    // Empty content and no list button make this an empty slot, whose ordinary menu opens on
    // AXPress.
    Slot slot() const { return {AXNode(slotNode->element()), InsertionSlot::audioFX, {}, "AXButton", "slot", {}, {}}; }
    static InsertionRequest chorus() {
        InsertionRequest request("Old Chorus", "Apple", PluginType::effect, chorusKey);
        // The mark decides whether the legacy menu is considered: the Acme request further down,
        // which lacks it, stays in the ordinary menu.
        request.isNative = true;
        return request;
    }
    // Turns the outcome into a value, so that a table can hold it: nullopt for success, otherwise
    // the error thrown. Exceptions of other types are not caught here and fail the test.
    std::optional<InsertionError> insert(const InsertionRequest& request) {
        try {
            driver().insertThroughSlotMenu(slot(), InsertionSlot::audioFX, request);
        } catch (const InsertionError& error) {
            return error;
        }
        return std::nullopt;
    }
    // Each expected line, verbatim, in the journal in that order.
    void expectLinesInOrder(const QStringList& lines) const {
        // The search resumes just after the last match, so other journal lines may stand in
        // between, and a line expected twice must be there twice. A missing line leaves the
        // position alone, so the lines after it are still looked for and one gap gives one
        // failure.
        qsizetype from = 0;
        for (const QString& line : lines) {
            const qsizetype at = journal.indexOf(line, from);
            EXPECT_GE(at, 0) << "missing or out of order: " << line.toStdString() << "\n"
                             << journal.join("\n").toStdString();
            from = at < 0 ? from : at + 1;
        }
    }

    sim::RuntimeFolder runtime;
    platform::InputSynth synth{clock};
    CaptureTestTrack testTrack;
    LegacyMenuDumpOnce legacyDump;
    // An instance of the test's own, as is the guard below, so that each test begins with new ones
    // instead of sharing them across the process.
    OncePerProcess once;
    // Built from the two members above it, which therefore have to be declared first.
    LogicCaptureGuard guard{testTrack, legacyDump};
    std::shared_ptr<Application> app;
    std::optional<orvane::logic::testing::LogicOpenMenu> shown;
    NodePtr holder;
    NodePtr slotNode;
    QStringList opened;
    QStringList journal;

    // Declared last because its services refer to the members above: it is built after them and
    // destroyed before them.
    orvane::logic::testing::LazyLogicDriver driver{
        pid, journal,
        [this] { return LogicServices{defaults, queue, clock, workspace, paths, prompter, synth, once, &guard}; }};
};

// "Chorus" is in both ordinary menus, so a search that accepted it for "Old Chorus" would show up
// in shown->pressed.
const std::vector<M> withChorus = {{"Aucun module"}, {"Modulation", {{"Chorus"}, {"Old Chorus"}}}};
const std::vector<M> withoutChorus = {{"Aucun module"}, {"Modulation", {{"Chorus"}}}};
const std::vector<M> legacyWithChorus = {{"Aucun module"}, {"Legacy", {{"Old Chorus"}, {"Old Flanger"}}}};
// "Old Flanger" stays, so the Legacy submenu is found and only the plug-in looked for is missing
// from it.
const std::vector<M> legacyWithoutChorus = {{"Aucun module"}, {"Legacy", {{"Old Flanger"}}}};

const QString remembered =
    QString::fromUtf8("info: « Old Chorus » mémorisé dans le menu legacy : ouverture directe de ce menu.");
const QString legacyOpened = QString::fromUtf8("info: Menu legacy ouvert via l'action AX « Afficher le menu legacy ».");
const QString ordinaryOpened = "info: Menu des plugins ouvert.";
const QString missingFromOrdinary =
    QString::fromUtf8("info: « Old Chorus » absent du menu normal : réouverture du menu avec les plugins legacy…");
const QString chorusClicked = QString::fromUtf8("info: Élément cliqué : « Old Chorus »");

// The cases cross three things: whether the key is already stored, which menu holds the plug-in,
// and whether the slot has a legacy action. A stored key makes the legacy menu come first,
// otherwise the ordinary one does; either way at most two menus are opened. The key is added after
// a find in the legacy menu and dropped only when the ordinary menu turns out to hold the plug-in:
// missing from both, it stays stored.
TEST_F(LogicSlotInsertionTest, LogicsOwnPlugInsGoThroughTheLegacyMenuWhenTheOrdinaryMenuLacksThem) {
    const struct {
        const char* name;
        std::vector<M> ordinary;
        std::optional<std::vector<M>> legacy;
        QStringList storedBefore;
        QStringList opened;
        std::optional<InsertionError> error;
        QStringList storedAfter;
        // Writes made by the insertion alone. For example, {"zz:other"} becoming {chorusKey,
        // "zz:other"} is one write, and a list that stays the same is none.
        int writes;
        QStringList lines;
    } cases[] = {
        {"in the ordinary menu: nothing remembered",
         withChorus,
         legacyWithChorus,
         {"zz:other"},
         {"ordinaire"},
         std::nullopt,
         {"zz:other"},
         0,
         {ordinaryOpened, chorusClicked}},
        {"only in the legacy menu: inserted from there and remembered, sorted",
         withoutChorus,
         legacyWithChorus,
         {"zz:other"},
         {"ordinaire", "legacy"},
         std::nullopt,
         {chorusKey, "zz:other"},
         1,
         {ordinaryOpened, missingFromOrdinary, legacyOpened, chorusClicked,
          QString::fromUtf8(
              "info: « Old Chorus » trouvé dans le menu legacy : mémorisé pour les prochaines insertions.")}},
        {"remembered and back in the ordinary menu: the key forgotten",
         withChorus,
         legacyWithoutChorus,
         {chorusKey, "zz:other"},
         {"legacy", "ordinaire"},
         std::nullopt,
         {"zz:other"},
         1,
         {remembered, legacyOpened,
          QString::fromUtf8("warning: « Old Chorus » absent du menu legacy : essai dans le menu normal."),
          ordinaryOpened, chorusClicked}},
        {"remembered and in neither menu: no third menu",
         withoutChorus,
         legacyWithoutChorus,
         {chorusKey},
         {"legacy", "ordinaire"},
         InsertionError::notInLogicMenus("Old Chorus"),
         {chorusKey},
         0,
         {remembered, legacyOpened, ordinaryOpened}},
        {"missing from both after the ordinary menu",
         withoutChorus,
         legacyWithoutChorus,
         {},
         {"ordinaire", "legacy"},
         InsertionError::notInLogicMenus("Old Chorus"),
         {},
         0,
         {ordinaryOpened, missingFromOrdinary, legacyOpened,
          QString::fromUtf8("warning: « Old Chorus » absent aussi du menu legacy (Old Chorus (plugin natif de "
                            "Logic)).")}},
        {"a slot without legacy action",
         withoutChorus,
         std::nullopt,
         {},
         {"ordinaire"},
         InsertionError::menuItemNotFound("Old Chorus (plugin natif de Logic) (menu legacy indisponible)",
                                          {"Aucun module", "Modulation"}),
         {},
         0,
         {ordinaryOpened, missingFromOrdinary,
          QString::fromUtf8("warning: Aucune action AX « menu legacy » sur ce slot.")}},
        {"remembered, without legacy action: the ordinary menu's failure as it is",
         withoutChorus,
         std::nullopt,
         {chorusKey},
         {"ordinaire"},
         InsertionError::menuItemNotFound("Old Chorus (plugin natif de Logic)", {"Aucun module", "Modulation"}),
         {chorusKey},
         0,
         {remembered, QString::fromUtf8("warning: Aucune action AX « menu legacy » sur ce slot."), ordinaryOpened}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One slot and one holder serve all the cases, so the menus and actions of the previous
        // case are taken away before the new ones are added.
        holder->removeAllChildren();
        slotNode->removeAction("AXPress");
        slotNode->removeAction(legacyAction);
        menus(c.ordinary, c.legacy);
        defaults.set(RememberedComponents::legacyMenuKeysSetting(), c.storedBefore);
        // Taken after the list is prepared, so that the set() above is not counted as a write of
        // the insertion.
        const int writesBefore = defaults.writes();
        opened.clear();
        shown->pressed.clear();
        journal.clear();

        EXPECT_EQ(insert(chorus()), c.error);
        EXPECT_EQ(opened, c.opened);
        // A failed insertion must not have pressed anything, and a successful one presses the
        // plug-in exactly once.
        EXPECT_EQ(shown->pressed, c.error ? QStringList{} : QStringList{"Old Chorus"});
        EXPECT_EQ(defaults.stringArray(RememberedComponents::legacyMenuKeysSetting()), c.storedAfter);
        EXPECT_EQ(defaults.writes() - writesBefore, c.writes);
        expectLinesInOrder(c.lines);
        // Holds for the failures too: a menu searched in vain has to be closed before the error is
        // thrown.
        EXPECT_FALSE(shown->open) << "a menu was left open";
    }
}

TEST_F(LogicSlotInsertionTest, APlugInFoundInTheLegacyMenuHasItsNextInsertionOpenThatMenuFirst) {
    menus(withoutChorus, legacyWithChorus);
    ASSERT_EQ(insert(chorus()), std::nullopt);
    ASSERT_EQ(opened, (QStringList{"ordinaire", "legacy"}));
    // Taken after the first insertion, which stored the key; the second finds it there and must
    // leave the defaults untouched.
    const int writes = defaults.writes();

    opened.clear();
    journal.clear();
    ASSERT_EQ(insert(chorus()), std::nullopt);
    EXPECT_EQ(opened, QStringList{"legacy"});
    EXPECT_EQ(defaults.writes(), writes);
    expectLinesInOrder({remembered, legacyOpened, chorusClicked});
}

// The legacy menu built here does hold an "Old Chorus", so trying it would have something to find.
// The error instead names the path through Audio Units and the maker, with the top-level titles
// that were seen.
TEST_F(LogicSlotInsertionTest, AnotherMakersPlugInMissingFromTheMenuNeverTriesTheLegacyMenu) {
    menus(withoutChorus, legacyWithChorus);
    InsertionRequest request("Old Chorus", "Acme", PluginType::effect, "aufx:olch:acme");
    EXPECT_EQ(insert(request), InsertionError::menuItemNotFound(QString::fromUtf8("Audio Units › Acme › Old Chorus"),
                                                                {"Aucun module", "Modulation"}));
    EXPECT_EQ(opened, QStringList{"ordinaire"});
    EXPECT_TRUE(defaults.stringArray(RememberedComponents::legacyMenuKeysSetting()).isEmpty());
}

// The only « Stéréo » items in this tree belong to other plug-ins. Walking into "Distortion" as if
// it were a category brings the search to one of them, and it must not be pressed as a variant of
// Stereo Spread.
TEST_F(LogicSlotInsertionTest, AnotherPlugInsChannelVariantIsNeverTakenForTheMissingPlugIn) {
    // A plug-in named like a category ("Distortion") is walked into like one.
    menus({{"Aucun module"},
           {"Distorsion", {{"Distortion", {{"Mono"}, {"Stéréo"}}}}},
           {"Anciens modules", {{"Silver Compressor", {{"Mono"}, {"Stéréo"}}}}}},
          std::nullopt);
    InsertionRequest request("Stereo Spread", "Apple", PluginType::effect, "aufx:sprd:appl");
    request.isNative = true;
    const auto error = insert(request);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), InsertionError::Case::menuItemNotFound);
    // The important check: an error alone would not show that nothing had been inserted on the
    // way.
    EXPECT_TRUE(shown->pressed.isEmpty()) << shown->pressed.join(", ").toStdString();
}

// "Old Chorus" sits under Modulation here, with no Legacy submenu to lead to it. The missing label
// gives a warning, but the search goes on in the rest of the menu and the insertion succeeds.
TEST_F(LogicSlotInsertionTest, ALegacyMenuWithoutItsLegacySubmenuIsReportedAndStillSearched) {
    menus(withoutChorus, std::vector<M>{{"Aucun module"}, {"Modulation", {{"Old Chorus"}}}});
    ASSERT_EQ(insert(chorus()), std::nullopt);
    EXPECT_EQ(shown->pressed, QStringList{"Old Chorus"});
    // Only the beginning and the end of the line are compared; the language of Logic that is
    // reported between them is left out.
    bool reported = false;
    for (const QString& line : std::as_const(journal))
        reported = reported ||
                   (line.startsWith(QString::fromUtf8(
                        "warning: Libellé « Legacy (sous-menu du menu legacy) » introuvable : langue de Logic = ")) &&
                    line.endsWith(QString::fromUtf8("Éléments vus : Aucun module · Modulation.")));
    EXPECT_TRUE(reported) << journal.join("\n").toStdString();
}

} // namespace
