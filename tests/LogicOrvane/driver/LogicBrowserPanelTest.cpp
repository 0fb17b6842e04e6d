// The Browser panel over a small main window whose Library button shows and hides it, late or
// not at all, with or without a value: the state read, the press, the poll and their lines.

#include "tests/LogicOrvane/driver/LogicTreeFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using platform::ax::Error;
using platform::ax::Value;

namespace {

// The button's value, its press and the panel in the tree are joined through `panel`, `toggleAt`
// and the hook run before requests. Each test starts with the panel hidden, and therefore with a
// button value of 0.
class LogicBrowserPanelTest : public ::testing::Test, protected orvane::logic::testing::LogicTreeFixture {
protected:
    void SetUp() override {
        prefer("fr");
        main = window("Démo - Pistes");
        const auto bar = add("AXToolbar", {}, QRectF(0, 28, 1600, 52), main);
        button = add("AXCheckBox",
                     {{"AXIdentifier", "controlBar/libraryButton"},
                      {"AXDescription", "Bibliothèque"},
                      {"AXHelp", "Navigateur  (Y), affiche ou masque la bibliothèque"}},
                     QRectF(10, 40, 28, 28), bar);
        // Worked out at each read, so the value follows `panel` without being set again. With
        // `valueShown` false the attribute has no value, and the state has to come from the
        // window's children.
        button->setGetter("AXValue", [this](const platform::ax::Node&) -> std::optional<Value> {
            if (!valueShown)
                return std::nullopt;
            return Value::integer(panel ? 1 : 0);
        });
        // CannotComplete schedules the toggle just as Success does: the press reports an error and
        // still takes effect. Another answer, such as Failure, leaves the panel as it was.
        button->addAction("AXPress", [this](platform::ax::Node&) {
            ++presses;
            if (answer == Error::Success || answer == Error::CannotComplete)
                toggleAt = clock.now() + delay;
            return answer;
        });
        // The press takes effect at the first request once its delay has passed.
        app->setBeforeRequest([this] {
            if (toggleAt && clock.now() >= *toggleAt) {
                // Emptied first, so one press flips the panel once and later requests leave it
                // alone.
                toggleAt.reset();
                show(!panel);
            }
        });
    }
    // The hook captures this test, so it is emptied while the test's members still exist.
    void TearDown() override { app->setBeforeRequest({}); }
    // Asking for the state already held changes nothing, so a second panel is never added.
    void show(bool shown) {
        if (shown && !panel) {
            panel = add("AXGroup", {{"AXDescription", "Navigateur"}}, QRectF(1300, 80, 300, 920), main);
        } else if (!shown && panel) {
            panel->removeFromParent();
            panel.reset();
        }
    }

    NodePtr main, button, panel;
    bool valueShown = true;
    Error answer = Error::Success;
    // Counted on the virtual clock. Even at 0 ms the panel moves at the next request, not inside
    // the press.
    platform::Clock::Duration delay = 0ms;
    std::optional<platform::Clock::TimePoint> toggleAt;
    int presses = 0;
};

TEST_F(LogicBrowserPanelTest, TheStateIsTheButtonsValueElseThePanelAmongTheWindowsChildren) {
    EXPECT_EQ(driver().browserPanelState(), BrowserPanelState::closed);
    show(true);
    EXPECT_EQ(driver().browserPanelState(), BrowserPanelState::open);
    EXPECT_TRUE(journal.isEmpty());
    // Opening what is already open succeeds without a press and without a line.
    EXPECT_TRUE(driver().setBrowserOpen(true));
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(journal.isEmpty());

    // Without a value the open panel is seen among the window's children, before the press as
    // after it: the Browser is left open, not shut by a press meant to open it.
    valueShown = false;
    EXPECT_EQ(driver().browserPanelState(), BrowserPanelState::open);
    EXPECT_TRUE(driver().setBrowserOpen(true));
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(driver().setBrowserOpen(false));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(driver().browserPanelState(), BrowserPanelState::closed);
    // The journal was still empty at the last check, so both lines come from the calls made
    // without a value. The first is written once, though the panel was found open twice before it
    // was closed.
    EXPECT_EQ(journal, (QStringList{"info: Panneau Browser ouvert : ignoré pendant le parcours de la fenêtre.",
                                    "info: Browser refermé."}));

    // The names the Library button gives the panel: its description, and its help's first words.
    EXPECT_EQ(driver().browser().names(), (QSet<QString>{"bibliotheque", "navigateur"}));
}

TEST_F(LogicBrowserPanelTest, APressAnsweredLateIsJudgedByThePollAndARefusedOneFallsBackToAClick) {
    answer = Error::CannotComplete;
    delay = 400ms;
    const auto start = clock.now();
    EXPECT_TRUE(driver().setBrowserOpen(true));
    // The poll ends as soon as the panel shows, at 400 ms, and the error answer neither cuts it
    // short nor brings on a click.
    EXPECT_EQ(clock.now() - start, 400ms);
    EXPECT_TRUE(input.log().isEmpty());
    EXPECT_EQ(journal, QStringList{"info: Browser rouvert."});

    answer = Error::Failure;
    journal.clear();
    // Failure schedules no toggle and a click moves nothing in this tree, so the panel stays open
    // and the call reports false.
    EXPECT_FALSE(driver().setBrowserOpen(false));
    const QList<platform::InputSynth::Entry> clicks = input.log();
    ASSERT_EQ(clicks.size(), 2);
    // The centre of the button's frame: 10 + 28/2 = 24 and 40 + 28/2 = 54.
    EXPECT_EQ(clicks[0].point, QPointF(24, 54));
    EXPECT_EQ(journal, QStringList{"warning: Le Browser n'a pas pu être refermé."});
}

TEST_F(LogicBrowserPanelTest, AButtonGoneDuringThePollDoesNotCountUntilTheDeadline) {
    delay = 100ms;
    button->addAction("AXPress", [this](platform::ax::Node&) {
        // The node lives on in `button`, but the driver no longer finds it in the toolbar.
        button->parent()->removeChild(button);
        toggleAt = clock.now();
        return Error::Success;
    });
    const auto start = clock.now();
    EXPECT_FALSE(driver().setBrowserOpen(true));
    // Losing the button does not end the poll early: it runs on for more than a second before
    // giving up.
    EXPECT_GT(clock.now() - start, 1s);
    // The panel did open, yet the call answered false: with the button gone, its presence alone is
    // not taken as proof.
    EXPECT_TRUE(panel);
    EXPECT_EQ(journal, QStringList{"warning: Le Browser n'a pas pu être rouvert."});
}

TEST_F(LogicBrowserPanelTest, WithoutAMainWindowTheStateIsUnknownAndNothingIsPressed) {
    // With this title and subrole the window no longer passes for the main one, though it is still
    // in the tree.
    main->set("AXTitle", QStringLiteral("Plug-in"));
    main->set("AXSubrole", QStringLiteral("AXFloatingWindow"));
    EXPECT_EQ(driver().browserPanelState(), BrowserPanelState::unknown);
    // An unknown state gives `failed`, not `nothingToDo`, so the caller can tell it from a Browser
    // already closed.
    EXPECT_EQ(driver().windows().closeBrowserWhileWorking("l'insertion"), BrowserClosing::failed);
    EXPECT_FALSE(driver().setBrowserOpen(true));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(journal, (QStringList{"warning: État du Browser de Logic inconnu (bouton Library introuvable).",
                                    "info: Pas de fenêtre principale « … - Pistes » ouverte : Browser non cherché."}));
}

TEST_F(LogicBrowserPanelTest, TheBrowserIsClosedForTheWorkAndSaidSo) {
    // Nothing is written for a panel already closed: the journal checked below begins with the
    // closing that follows.
    EXPECT_EQ(driver().windows().closeBrowserWhileWorking("l'insertion"), BrowserClosing::nothingToDo);
    show(true);
    EXPECT_EQ(driver().windows().closeBrowserWhileWorking("l'insertion"), BrowserClosing::closed);
    EXPECT_FALSE(panel);
    EXPECT_EQ(journal, (QStringList{"info: Browser refermé.",
                                    "info: Browser de Logic fermé le temps de l'insertion (rouvert à la fin)."}));
}

TEST_F(LogicBrowserPanelTest, AHelpNameOfMoreThanTwentyCharactersAddsNoName) {
    // Even cut at its comma, this help leaves 37 characters, so "sons" below can come from the
    // title alone.
    button->set("AXHelp", QStringLiteral("Bibliothèque des sons et des réglages, affiche"));
    button->set("AXTitle", QStringLiteral("Sons"));
    EXPECT_EQ(driver().browser().names(), (QSet<QString>{"bibliotheque", "sons"}));
    // Read once per driver.
    button->set("AXTitle", QStringLiteral("Autre"));
    EXPECT_EQ(driver().browser().names(), (QSet<QString>{"bibliotheque", "sons"}));
}

} // namespace
