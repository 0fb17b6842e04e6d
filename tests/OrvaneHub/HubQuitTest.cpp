/*
 * Checks what happens to a running edition when its DAW quits, under the settings keep, quit and
 * ask. SetUp builds the model before it starts both applications, and dawQuits() then sends the
 * quit and runs the queue so that the model reacts. Outcomes are read from the number of
 * termination requests the fake edition received, the message and the alerts. Time is virtual, so
 * the five-second wait passes only when a test advances the queue.
 */
#include "tests/OrvaneHub/HubFixture.h"

#include "family/CaptureActivity.h"
#include "family/OrvaneFamily.h"

using namespace orvane;
using namespace orvane::hub;
using namespace orvane::hub::testing;
using namespace std::chrono_literals;

namespace {

class HubQuitTest : public HubFixture {
protected:
    void SetUp() override {
        logicPro = install(applications(), "Logic Pro", "com.apple.logic10", "11.2");
        edition = install(applications(), "LogicOrvane", "org.orvane.LogicOrvane");
        // The model must exist before the two starts so that it hears of them. The automatic mode
        // is off by default, so the DAW's start opens nothing by itself.
        model();
        daw = run(5, "com.apple.logic10", logicPro);
        app = run(6, "org.orvane.LogicOrvane", edition);
        queue.runPending();
    }
    void dawQuits() {
        // The quit alone is not enough: the model's reaction is queued and needs the queue to run.
        workspace.quit(daw);
        queue.runPending();
    }
    QString text() { return model().message() ? model().message()->text : QString(); }

    QString logicPro;
    QString edition;
    std::shared_ptr<platform::FakeRunningApplication> daw;
    std::shared_ptr<platform::FakeRunningApplication> app;
};

TEST_F(HubQuitTest, KeepLeavesTheEditionOpen) {
    model().setDAWQuitAction(DAWQuitAction::keep);
    dawQuits();
    EXPECT_EQ(app->terminations, 0);
    EXPECT_EQ(text(), "Logic Pro s'est fermé : LogicOrvane reste ouverte (réglage « Quand un DAW se ferme »).");
    EXPECT_TRUE(prompter.alerts.empty());
}

TEST_F(HubQuitTest, QuitAsksEveryCopyAndWarnsWhenOneStaysAfterFiveSeconds) {
    // The request is counted but the application goes on running, which is what the warning is
    // about.
    app->terminateAccepted = false; // it shows a dialog of its own
    auto second = run(7, "org.orvane.LogicOrvane", edition);
    model().setDAWQuitAction(DAWQuitAction::quit);
    dawQuits();
    EXPECT_EQ(app->terminations, 1);
    EXPECT_EQ(second->terminations, 1);
    EXPECT_EQ(text(), "Logic Pro s'est fermé : fermeture de LogicOrvane demandée.");
    // One of the two copies obeys. The warning must still come, because the first one, pid 6,
    // stays.
    workspace.quit(second);
    run(8, "org.orvane.LogicOrvane", edition); // started after the request: not counted
    // Four seconds, then one more: the text must be unchanged just before the fifth second and
    // replaced when it is reached.
    queue.advance(4s);
    EXPECT_EQ(text(), "Logic Pro s'est fermé : fermeture de LogicOrvane demandée.");
    queue.advance(1s);
    EXPECT_EQ(text(), "LogicOrvane ne s'est pas fermée : elle attend peut-être une réponse de votre part. Le Hub ne "
                      "force jamais la fermeture.");
    EXPECT_TRUE(prompter.alerts.empty());
}

TEST_F(HubQuitTest, AnEditionThatCapturesIsNeverAskedToQuit) {
    model().setDAWQuitAction(DAWQuitAction::quit);
    // The record carries pid 6, the running edition's own. With the pid of a process that is gone
    // it would be ignored, and the edition would be asked to quit in spite of the capture.
    family::CaptureActivity(notifications, clock, paths)
        .write(true, QString("12 plugins"), "org.orvane.LogicOrvane", 6);
    dawQuits();
    EXPECT_EQ(app->terminations, 0);
    EXPECT_EQ(text(), "Logic Pro s'est fermé, mais LogicOrvane est en train de capturer des visuels (12 plugins) : "
                      "elle reste ouverte. Quittez-la vous-même à la fin de la capture si vous le souhaitez.");
    ASSERT_EQ(prompter.alerts.size(), 1u);
    EXPECT_EQ(prompter.alerts.front().style, platform::AlertRequest::Style::Warning);
}

TEST_F(HubQuitTest, TheQuestionCanRememberItsAnswer) {
    struct Case {
        int button;
        bool remember;
        DAWQuitAction stored;
        int terminations;
        QString message;
    };
    // Button 0 is \"Oui\" and button 1 is \"Non\". With the box ticked, the answer becomes the
    // stored setting, quit or keep. Unticked, \"Non\" applies this once and the setting stays at
    // ask.
    const Case cases[] = {
        {0, true, DAWQuitAction::quit, 1, "Logic Pro s'est fermé : fermeture de LogicOrvane demandée."},
        {1, true, DAWQuitAction::keep, 0, "LogicOrvane reste ouverte."},
        {1, false, DAWQuitAction::ask, 0, "LogicOrvane reste ouverte."},
    };
    for (const Case& c : cases) {
        // The earlier case may have stored another setting, ended the edition or closed the DAW,
        // so all of that is undone here. The DAW goes back into the running list directly, without
        // a start being announced.
        model().setDAWQuitAction(DAWQuitAction::ask);
        app->terminations = 0;
        app->terminated = false;
        prompter.alertAnswers.push_back({c.button, c.remember, {}});
        daw->terminated = false;
        workspace.running.push_back(daw);
        dawQuits();
        ASSERT_FALSE(prompter.alerts.empty());
        EXPECT_EQ(prompter.alerts.back().title, "Logic Pro s'est fermé. Quitter LogicOrvane ?");
        EXPECT_EQ(prompter.alerts.back().buttons, (QStringList{"Oui", "Non"}));
        EXPECT_EQ(model().dawQuitAction(), c.stored);
        EXPECT_EQ(app->terminations, c.terminations);
        EXPECT_EQ(text(), c.message);
    }
}

TEST_F(HubQuitTest, YesAfterTheDAWWasReopenedKeepsTheEdition) {
    prompter.onAlert = [&](const platform::AlertRequest&) {
        // The DAW comes back as pid 9 while the question is still open, without a notification.
        // The model can learn of it only by looking at the running applications again after the
        // answer.
        run(9, "com.apple.logic10", logicPro, false);
        // Button 0 is \"Oui\", yet the edition must not be asked to quit, because its DAW is
        // running again.
        return platform::AlertResponse{0, false, {}};
    };
    dawQuits();
    EXPECT_EQ(app->terminations, 0);
    EXPECT_EQ(text(), "Logic Pro a été rouvert : LogicOrvane reste ouverte.");
}

TEST_F(HubQuitTest, NothingHappensWhileTheDAWRunsElsewhereOrWithoutTheEdition) {
    model().setDAWQuitAction(DAWQuitAction::quit);
    // This is the second identifier of the same family member. One DAW process of that member is
    // left after the quit, so the DAW does not count as closed and no message appears.
    run(10, "com.apple.mobilelogic", logicPro);
    dawQuits();
    EXPECT_EQ(app->terminations, 0);
    EXPECT_FALSE(model().message());
}

} // namespace
