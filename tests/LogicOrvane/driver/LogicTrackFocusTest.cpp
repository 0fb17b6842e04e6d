// Where Logic's keyboard focus lies before an arrow goes out, against the simulated Logic in
// process (a header's field, the Tracks pane, the Piano Roll, Logic behind another application,
// a pane that refuses the focus) and in small trees of the test's own (the header walk, the
// pane found on a cut path).

#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"
#include "tests/LogicOrvane/driver/LogicTreeFixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <chrono>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicSelectionFixture;
using orvane::logic::testing::LogicTreeFixture;
using orvane::sim::logic::LogicProject;
using Language = orvane::sim::logic::LogicTexts::Language;

namespace {

class LogicTrackFocusTest : public ::testing::Test, protected LogicSelectionFixture {};

TEST_F(LogicTrackFocusTest, FocusOnAHeaderOrThePaneLetsArrowsGoWhileAnEditorIsLeftOnce) {
    startWith(LogicProject::demo(Language::fr));
    EXPECT_EQ(driver->tracksPane(window()), ax("tracksPane"));
    EXPECT_EQ(driver->selectedTrackHeaderElement(window()), ax("track/1/header"));

    struct Case {
        const char* focus;
        bool paneRefuses;
        std::optional<QString> problem;
        QStringList journal;
        const char* focusAfter;
    };
    const QString editor = "focus clavier hors de la zone Pistes (AXGroup « Éditeur Piano Roll »)";
    const Case cases[] = {
        {"track/2/name", false, std::nullopt, {}, "track/2/name"},
        {"tracksPane", false, std::nullopt, {}, "tracksPane"},
        {"editor",
         false,
         std::nullopt,
         {"info: Focus clavier à déplacer : " + editor + ".", "info: Focus clavier redonné au volet Pistes."},
         "tracksPane"},
        {"editor",
         true,
         editor + " (même après AXFocused sur le volet Pistes)",
         {"info: Focus clavier à déplacer : " + editor + "."},
         "editor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.paneRefuses ? ", refused" : ""));
        logic->setFocus(c.focus);
        logic->setTracksPaneRefusesFocus(c.paneRefuses);
        journal.clear();
        const qsizetype logged = logic->log().size();
        const auto start = clock.now();
        EXPECT_EQ(driver->ensureTracksFocus(window()), c.problem);
        EXPECT_EQ(joined(journal), joined(c.journal));
        EXPECT_EQ(logic->focus(), c.focusAfter);
        // One AXFocused at most, followed by one check 300 ms later.
        const QStringList gestures = logic->log().mid(logged).filter(QRegularExpression("^focus "));
        EXPECT_EQ(gestures.size(), c.journal.isEmpty() ? 0 : 1);
        EXPECT_EQ(clock.now() - start, c.journal.isEmpty() ? 0ms : 300ms);
    }
}

TEST_F(LogicTrackFocusTest, LogicBehindAnotherAppOrAnotherWindowIsReportedWithoutMovingTheFocus) {
    startWith(LogicProject::demo(Language::fr));
    logic->setFocus("editor");
    logic->sendToBackground();
    EXPECT_EQ(driver->ensureTracksFocus(window()), "Logic Pro n'est pas au premier plan");
    EXPECT_EQ(logic->focus(), "editor");
    EXPECT_TRUE(journal.isEmpty());

    // A dialog in front is Logic's focused window.
    logic->activate();
    logic->showDialog("Enregistrer ?");
    EXPECT_EQ(driver->ensureTracksFocus(window()), "la fenêtre active de Logic n'est pas celle du projet");
    EXPECT_EQ(logic->focus(), "editor");
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(LogicTrackFocusTest, WithoutHeadersThereIsNoPaneToFocus) {
    startWith(LogicProject::demo(Language::fr));
    logic->setFocus("editor");
    logic->hide("tracksPane");
    EXPECT_EQ(driver->selectedTrackHeaderElement(window()), std::nullopt);
    EXPECT_EQ(driver->ensureTracksFocus(window()),
              "focus clavier hors de la zone Pistes (AXGroup « Éditeur Piano Roll ») ; volet Pistes introuvable");
    EXPECT_EQ(logic->focus(), "editor");
}

class LogicTrackHeaderTreeTest : public ::testing::Test, protected LogicTreeFixture {};

TEST_F(LogicTrackHeaderTreeTest, TheSelectedHeaderIsReturnedElseTheFirstAndTallRowsAreSkipped) {
    const auto main = window("Démo - Pistes");
    const auto area = add("AXGroup", {}, QRectF(240, 80, 1000, 900), main);
    const auto pane = add("AXGroup", {}, QRectF(240, 80, 1000, 900), area);
    // A row 500 pt high is no header, nor is anything inside it.
    const auto tall = add("AXLayoutItem", {}, QRectF(240, 80, 260, 500), pane);
    header(tall, "Caché", QRectF(240, 90, 260, 46), true);
    const auto first = header(pane, "Basse", QRectF(240, 600, 260, 46));
    const auto second = header(pane, "Voix", QRectF(240, 650, 260, 46));
    EXPECT_EQ(driver().selectedTrackHeaderElement(ax(main)), ax(first));
    second->set("AXSelected", platform::ax::Value::boolean(true));
    EXPECT_EQ(driver().selectedTrackHeaderElement(ax(main)), ax(second));
    EXPECT_EQ(driver().tracksPane(ax(main)), ax(pane));

    // A pane that is no group, or headers one level under the window: no Tracks pane.
    pane->set("AXRole", "AXScrollArea");
    EXPECT_EQ(driver().tracksPane(ax(main)), std::nullopt);
    const auto flat = window("Autre - Pistes");
    header(add("AXGroup", {}, QRectF(240, 80, 1000, 900), flat), "Basse", QRectF(240, 90, 260, 46), true);
    EXPECT_EQ(driver().tracksPane(ax(flat)), std::nullopt);
}

TEST_F(LogicTrackHeaderTreeTest, AHeaderPathIsCutAtThirtyElements) {
    const auto main = window("Démo - Pistes");
    const auto pane = add("AXGroup", {}, QRectF(240, 80, 1000, 900), main);
    const auto row = header(pane, "Basse", QRectF(240, 90, 260, 46), true);
    // The header names as its parent the first of 35 groups, each naming the next, never the window.
    std::vector<NodePtr> chain;
    for (int index = 0; index < 35; ++index)
        chain.push_back(add("AXGroup", {{"AXDescription", QString::number(index)}}));
    row->set("AXParent", platform::ax::Value(chain[0]->element()));
    for (int index = 0; index + 1 < 35; ++index)
        chain[index]->set("AXParent", platform::ax::Value(chain[index + 1]->element()));
    // The path is the header and 29 groups; the pane candidate is the 28th group.
    EXPECT_EQ(driver().tracksPane(ax(main)), ax(chain[27]));
    chain[27]->set("AXRole", "AXList");
    EXPECT_EQ(driver().tracksPane(ax(main)), std::nullopt);

    // A chain that ends before 30 elements without reaching the window: none.
    chain[27]->set("AXRole", "AXGroup");
    chain[5]->remove("AXParent");
    chain[5]->removeFromParent();
    EXPECT_EQ(driver().tracksPane(ax(main)), std::nullopt);
}

} // namespace
