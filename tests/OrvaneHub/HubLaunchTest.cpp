/*
 * Checks what the Hub opens, brings forward or refuses when it is asked to launch Logic Pro and
 * its edition, and the message it leaves. A launch only queues a job; the job then asks the fake
 * workspace for an opening, which stays held until the test answers it with success or an error.
 * runLaunch drives that exchange to its end, while tests that look at the middle of a job or need
 * a failure run the steps by hand. The texts are compared in French, with the versions the fake
 * bundles carry.
 */
#include "tests/OrvaneHub/HubFixture.h"

#include "family/OrvaneFamily.h"

using namespace orvane;
using namespace orvane::hub;
using namespace orvane::hub::testing;

namespace {

class HubLaunchTest : public HubFixture {
protected:
    // Both bundles exist before the model is built, so it can find them from the start. The
    // edition takes the default version, hence the \"LogicOrvane 1.0\" in the messages.
    void SetUp() override {
        logicPro = install(applications(), "Logic Pro", "com.apple.logic10", "11.2");
        edition = install(applications(), "LogicOrvane", "org.orvane.LogicOrvane");
    }
    // The lookup is dereferenced without a check, so this identifier must stay one that the family
    // knows.
    family::FamilyMember logic() const { return *family::OrvaneFamily::member("com.apple.logic10"); }
    // Runs the job, answering each opening the workspace is asked for with success.
    void runLaunch(LaunchMode mode) {
        model().launch(logic(), mode);
        queue.runPending();
        // Each answer can let the job ask for its next opening, which appears only after the queue
        // has run again. A click with both applications closed takes two rounds, the DAW and then
        // the edition; the loop ends when no opening is held.
        while (workspace.finishOpening())
            queue.runPending();
    }
    QString text() { return model().message() ? model().message()->text : QString(); }

    QString logicPro;
    QString edition;
};

// The first run relies on the stored setting being absent, which counts as \"open the DAW too\".
// Order matters in the two comparisons: the DAW is asked for first and the edition second, both in
// front.
TEST_F(HubLaunchTest, AClickOpensTheDAWInFrontThenTheEdition) {
    runLaunch(LaunchMode::click);
    ASSERT_EQ(workspace.openedApplications.size(), 2);
    EXPECT_EQ(workspace.openedApplications[0], (platform::FakeWorkspace::OpenedApplication{logicPro, true}));
    EXPECT_EQ(workspace.openedApplications[1], (platform::FakeWorkspace::OpenedApplication{edition, true}));
    EXPECT_EQ(text(), "Logic Pro 11.2 ouvert. LogicOrvane 1.0 ouverte.");
    EXPECT_EQ(model().message()->level, HubMessage::Level::info);
    EXPECT_TRUE(model().launching().isEmpty());

    model().setOpenDAWOnClick(false);
    // Emptied so that the count of one below covers the second click alone.
    workspace.openedApplications.clear();
    runLaunch(LaunchMode::click);
    ASSERT_EQ(workspace.openedApplications.size(), 1);
    EXPECT_EQ(workspace.openedApplications[0].bundlePath, edition);
}

TEST_F(HubLaunchTest, ASecondRequestDuringTheJobIsIgnored) {
    model().launch(logic(), LaunchMode::both);
    // The member's id is in the set as soon as launch() returns, before the queue has run. That is
    // what lets a second request be recognised even when it comes at once.
    EXPECT_TRUE(model().launching().contains("logic"));
    model().launch(logic(), LaunchMode::both);
    queue.runPending();
    // One held opening shows two things: the second request added no job, and the job waits for
    // the DAW's answer before it asks for the edition.
    EXPECT_EQ(workspace.heldOpenings.size(), 1);
    ASSERT_TRUE(workspace.finishOpening());
    queue.runPending();
    ASSERT_TRUE(workspace.finishOpening());
    queue.runPending();
    EXPECT_FALSE(model().launching().contains("logic"));
}

TEST_F(HubLaunchTest, WhatAlreadyRunsIsBroughtForwardOrLeftAlone) {
    auto daw = run(5, "com.apple.logic10", logicPro);
    runLaunch(LaunchMode::dawOnly);
    // A running DAW is activated instead of being opened again. In the next run, which also opens
    // the edition, the count stays at 1, so the DAW is left where it is.
    EXPECT_EQ(daw->activations, 1);
    EXPECT_EQ(text(), "Logic Pro était déjà ouvert.");

    runLaunch(LaunchMode::both);
    EXPECT_EQ(daw->activations, 1);
    EXPECT_EQ(text(), "Logic Pro était déjà ouvert. LogicOrvane 1.0 ouverte.");

    // A proper copy is still in Applications, but the running one comes from Downloads. The Hub
    // does not start the other copy beside it; it reports the running one's path as a warning.
    const QString downloads = install(paths.home + "/Downloads", "LogicOrvane", "org.orvane.LogicOrvane");
    run(6, "org.orvane.LogicOrvane", downloads);
    runLaunch(LaunchMode::appOnly);
    EXPECT_EQ(model().message()->level, HubMessage::Level::warning);
    EXPECT_EQ(text(), "LogicOrvane était déjà ouverte. Attention : elle a été lancée depuis « Téléchargements » (" +
                          downloads + "). Quittez-la et utilisez la copie du dossier Applications.");
    EXPECT_EQ(prompter.alerts.size(), 1u); // no tiles window
}

TEST_F(HubLaunchTest, ThePreferredCopyOpensUntilItIsDeleted) {
    const QString second = install(paths.home + "/Applications", "Logic Pro Beta", "com.apple.logic10", "12.0");
    model().refresh();
    const auto status = model().installedStatuses().front();
    const auto chosen = std::find_if(status.dawCopies.begin(), status.dawCopies.end(),
                                     [&](const family::AppCopy& copy) { return copy.url.toLocalFile() == second; });
    ASSERT_NE(chosen, status.dawCopies.end());
    model().setPreferredDAWCopy(*chosen, logic());
    // The choice is stored as a path under the member's id, not under the DAW's bundle identifier.
    EXPECT_EQ(defaults.dictionary("preferredDAWCopies").value("logic").toString(), second);
    runLaunch(LaunchMode::dawOnly);
    EXPECT_EQ(workspace.openedApplications.back().bundlePath, second);

    // No refresh() follows the removal, yet the next launch must fall back to the copy in
    // Applications.
    QDir(second).removeRecursively();
    runLaunch(LaunchMode::dawOnly);
    EXPECT_EQ(workspace.openedApplications.back().bundlePath, logicPro);
    EXPECT_EQ(model().preferredDAWCopyPath(logic()), second); // kept, without effect
}

TEST_F(HubLaunchTest, FailuresAndMissingCopiesAreSaid) {
    QDir(logicPro).removeRecursively();
    runLaunch(LaunchMode::click);
    // The message names both identifiers of the DAW, since a copy with either one would have done.
    EXPECT_EQ(text(), "Logic Pro n'est plus installé. Identifiants cherchés : com.apple.logic10, "
                      "com.apple.mobilelogic.");
    EXPECT_EQ(model().message()->level, HubMessage::Level::error);

    // The copy in Applications has to go first, because the message tested here is for when none
    // is left there.
    QDir(edition).removeRecursively();
    // Copies outside the Applications folders are known through the workspace's registry.
    workspace.registered["org.orvane.LogicOrvane"] = {
        install(paths.home + "/Downloads", "LogicOrvane", "org.orvane.LogicOrvane"),
        install(paths.home + "/Desktop", "LogicOrvane", "org.orvane.LogicOrvane")};
    runLaunch(LaunchMode::appOnly);
    // The Desktop is named before Downloads although the copies were registered the other way
    // round, so the text does not follow the registry's order.
    EXPECT_EQ(text(), "LogicOrvane n'est pas dans le dossier Applications (copie trouvée : Bureau, Téléchargements). "
                      "Glissez-la dans Applications : le Hub ne lance jamais une copie du Bureau, de "
                      "Téléchargements, de DerivedData ou d'un autre disque.");
}

TEST_F(HubLaunchTest, AnOpeningRefusedByTheSystemGivesTheAdvice) {
    // Stepped by hand because runLaunch would answer the opening with success. The system's own
    // reason, in the middle of the text, is left unchecked.
    model().launch(logic(), LaunchMode::appOnly);
    queue.runPending();
    ASSERT_TRUE(
        workspace.finishOpening(platform::WorkspaceError{platform::WorkspaceError::Kind::launchFailed, edition}));
    EXPECT_TRUE(text().startsWith("Impossible d'ouvrir LogicOrvane 1.0 (" + edition + ") : "));
    EXPECT_TRUE(text().endsWith(". Si macOS refuse de l'ouvrir, ouvrez-la une fois vous-même depuis le dossier "
                                "Applications (clic droit › Ouvrir)."));
}

TEST_F(HubLaunchTest, TheAutomaticModeNeverStartsACopyOutsideApplications) {
    QDir(edition).removeRecursively();
    workspace.registered["org.orvane.LogicOrvane"] = {
        install(paths.home + "/Desktop", "LogicOrvane", "org.orvane.LogicOrvane")};
    // This call also builds the model, so it must come before run() for the DAW's start to be
    // noticed.
    model().setAutoMode(true);
    run(5, "com.apple.logic10", logicPro);
    EXPECT_TRUE(workspace.heldOpenings.isEmpty());
    EXPECT_TRUE(text().startsWith("Mode automatique : Logic Pro s'est ouvert. LogicOrvane n'est pas dans le dossier "
                                  "Applications (copie trouvée : Bureau)."));
    // Even with no tiles window, the automatic mode reports this in the message alone and
    // interrupts nobody with an alert.
    EXPECT_TRUE(prompter.alerts.empty());
}

} // namespace
