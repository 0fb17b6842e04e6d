/*
 * Drives VisualMerge as the app would, from the launch offer or the menu through to the final
 * alert, with real files on disk and fakes for alerts, toasts, workspace and queue. Answers are
 * queued on the prompter before the call that asks, and a started merge ends only once the test
 * pumps the queue through finishRun(). The tests then compare the French texts word for word and
 * look at the journal, the lock file and whether the thumbnail store has moved to the shared
 * folder.
 */
#include "OrvaneCore/visuals/VisualMerge.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/Worker.h"
#include "tests/OrvaneCore/visuals/VisualMergeFixture.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"

#include <gtest/gtest.h>

using namespace orvane;
using Engine = VisualMergeEngine;
using platform::AlertRequest;
using Toast = orvane::testing::InsertionCenterHarness::Toast;

namespace {

const QString laterLine =
    QString::fromUtf8("Fusion des visuels remise à plus tard : les visuels restent dans le dossier "
                      "de LogicOrvane. Menu 🧩 › « Fusionner les visuels des apps Orvane… ».");

class VisualMergeTest : public ::testing::Test, protected orvane::testing::VisualMergeFixture {
protected:
    VisualMergeTest() {
        store.start();
        // The override ties this plug-in to the key Foo, so a picture named ^Foo.png can be
        // reported as Pro-Q 3.
        library.setScannedPlugins({AudioPlugin{.id = "a", .name = "Pro-Q 3", .keyOverride = "Foo"}});
    }
    // Runs before any member is destroyed, so a worker still busy after a failed assertion cannot
    // outlive the objects it uses.
    ~VisualMergeTest() override { platform::Worker::waitForAll(); }

    // Hands out pointers to members of this test, which must therefore outlive merge. The capture
    // state is a callback, so a test can flip captureRunning after merge has been built and the
    // new value counts.
    VisualMerge::Collaborators collaborators() {
        return {.defaults = &defaults,
                .thumbnails = &store,
                .journal = &h.center,
                .toasts = &h.toastController(),
                .prompter = &h.prompter,
                .workspace = &h.workspace,
                .queue = &h.queue,
                .clock = &h.clock,
                .captureRunning = [this] { return captureRunning; }};
    }
    // Work posted back from the worker is handled while this runs the queue. It returns false when
    // the merge does not end in time, hence the nodiscard.
    [[nodiscard]] bool finishRun() {
        return h.queue.runUntil([&] { return !merge.isRunning(); });
    }
    QString logic() { return thumbnails("LogicOrvane"); }
    QString ableton() { return thumbnails("AbletonOrvane"); }
    QStringList alertTitles() const {
        QStringList titles;
        for (const AlertRequest& alert : h.prompter.alerts)
            titles.append(alert.title);
        return titles;
    }

    orvane::testing::InsertionCenterHarness h;
    platform::FakeUserDefaults defaults;
    ThumbnailStore store{defaults, h.queue};
    orvane::testing::LibraryStores stores;
    PluginLibrary library{stores.collaborators()};
    bool captureRunning = false;
    // Declared last because collaborators() points at the members above: they must exist when
    // merge is built and still exist while it is destroyed. The constructor body, with
    // store.start(), runs after this.
    VisualMerge merge{collaborators()};
};

TEST_F(VisualMergeTest, TheLaunchOfferIsMadeOnceAndLaterWritesItsLine) {
    write(logic() + "^Foo.png", picture(Qt::red), 1000);
    // Merges Foo beforehand, so the offer has to count it as done: LogicOrvane shows 2 pictures, 1
    // of them already merged.
    runPlan();
    write(logic() + "^Bar.png", picture(Qt::red), 1000);
    write(ableton() + "^Baz.png", picture(Qt::red), 1000);
    // Makes the edition's folder without any picture; the offer must not list it.
    thumbnails("LunaOrvane");
    // Button 1 is "Plus tard", as the button list below shows.
    h.prompter.answerButton(1);

    merge.offerAtLaunch(library.plugins());
    ASSERT_EQ(h.prompter.alerts.size(), 1u);
    const AlertRequest& offer = h.prompter.alerts[0];
    EXPECT_EQ(offer.title, "Visuels communs à toutes les apps Orvane");
    EXPECT_EQ(offer.buttons, (QStringList{"Fusionner", "Plus tard"}));
    EXPECT_EQ(offer.text.toStdString(),
              "Les visuels des plugins tiers deviennent communs à toutes les apps Orvane : un visuel capturé ou "
              "effacé dans une app l'est aussi dans les autres. Ils sont regroupés dans ~/data/OrvaneShared/.\n\n"
              "• AbletonOrvane : 1 visuels de plugins tiers\n"
              "• LogicOrvane : 2 visuels de plugins tiers (dont 1 déjà fusionnés)\n\n"
              "Visuel présent dans plusieurs apps : s'il est identique, un seul est gardé ; sinon le plus récent "
              "est gardé et l'autre est rangé dans OrvaneShared/Conflits-fusion/.\n\n"
              "Les dossiers actuels des apps ne sont pas modifiés et rien n'est supprimé. Les visuels des plugins "
              "natifs de Fake DAW restent dans l'app. Un rapport s'ouvre à la fin (de quelques secondes à environ "
              "une minute).\n\nPlus tard : menu 🧩 › « Fusionner les visuels des apps Orvane… ».");
    EXPECT_EQ(h.journal(), QStringList{laterLine});
    EXPECT_FALSE(store.usesSharedFolder());
    // Remembered even though the answer was to wait, which is what keeps the second launch below
    // silent.
    EXPECT_TRUE(defaults.boolValue(VisualMerge::offeredKey));

    merge.offerAtLaunch(library.plugins());
    EXPECT_EQ(h.prompter.alerts.size(), 1u);
    EXPECT_EQ(h.journal().size(), 1);
}

TEST_F(VisualMergeTest, NothingToMergeSwitchesTheStoreAtLaunchAndFromTheMenu) {
    // A picture of one of the DAW's own plug-ins. It stays with its edition, so it does not count
    // as something to merge.
    write(logic() + "logic-^E^Q.png", picture(Qt::red), 1000);
    QDir().mkpath(sharedThumbnails());
    write(sharedThumbnails() + "^Foo.png", picture(Qt::red), 1000);

    // With nothing to merge there is no question to ask: the store switches at once and one
    // journal line says so. The 2 pictures it mentions are the two written above.
    merge.offerAtLaunch(library.plugins());
    EXPECT_TRUE(h.prompter.alerts.empty());
    EXPECT_TRUE(store.usesSharedFolder());
    EXPECT_EQ(h.journal(), QStringList{QString::fromUtf8("Visuels des plugins tiers : dossier commun OrvaneShared "
                                                         "utilisé (rien de nouveau à fusionner, 2 visuels).")});

    // The same situation is answered with an alert here, since someone who chose the menu item
    // expects a reply.
    merge.mergeFromMenu(library.plugins());
    ASSERT_EQ(h.prompter.alerts.size(), 1u);
    EXPECT_EQ(h.prompter.alerts[0].title, "Rien de nouveau à fusionner");
    EXPECT_EQ(h.prompter.alerts[0].text, "Tous les visuels des plugins tiers des apps Orvane sont déjà dans le "
                                         "dossier commun (~/data/OrvaneShared/Thumbnails/).");
    EXPECT_EQ(h.prompter.alerts[0].buttons, QStringList{"OK"});
}

TEST_F(VisualMergeTest, AMergeFromTheMenuRunsOnAWorkerAndEndsWithItsAlertAndReport) {
    // The same key in two editions, with different pixels and dates: the later blue picture must
    // win and the red one must be set aside as a real conflict.
    write(logic() + "^Foo.png", picture(Qt::red), 1000);
    write(ableton() + "^Foo.png", picture(Qt::blue), 2000);
    write(ableton() + "^Bar.png", picture(Qt::blue), 2000);
    // Two answers in advance: the first confirms the merge, the second picks "Ouvrir le rapport"
    // in the closing alert.
    h.prompter.answerButton(0);
    h.prompter.answerButton(0);

    merge.mergeFromMenu(library.plugins());
    // Just one alert so far, as the closing one cannot appear before finishRun() pumps the queue.
    EXPECT_EQ(alertTitles(), QStringList{"Fusionner les visuels des apps Orvane ?"});
    EXPECT_EQ(h.prompter.alerts[0].buttons, (QStringList{"Fusionner", "Annuler"}));
    EXPECT_FALSE(h.prompter.alerts[0].text.contains("Plus tard"));
    EXPECT_TRUE(merge.isRunning());
    // The lock is held for the whole run.
    EXPECT_FALSE(platform::FileLock::tryAcquire(shared() + ".fusion.lock"));
    // Sets the progress by hand to check the menu title; the run itself later replaces it with its
    // own numbers.
    merge.setProgress(3, 250);
    EXPECT_EQ(merge.menuTitle(), "Fusion des visuels en cours (3/250)…");
    // Choosing the menu item during a run must neither ask again nor start a second merge, so the
    // alert count stays at 1.
    merge.mergeFromMenu(library.plugins());
    EXPECT_EQ(h.prompter.alerts.size(), 1u);

    ASSERT_TRUE(finishRun());
    EXPECT_EQ(merge.menuTitle(), "Fusionner les visuels des apps Orvane…");
    // Progress counts keys, not files: three pictures make two keys, Foo and Bar.
    EXPECT_EQ(merge.progress(), std::pair(2, 2));
    // The lock taken by this check is a temporary and is released at the end of the statement.
    EXPECT_TRUE(platform::FileLock::tryAcquire(shared() + ".fusion.lock"));
    EXPECT_TRUE(store.usesSharedFolder());
    // A merge from the menu leaves the launch offer's flag untouched.
    EXPECT_FALSE(defaults.contains(VisualMerge::offeredKey));
    ASSERT_EQ(h.prompter.alerts.size(), 2u);
    const AlertRequest& done = h.prompter.alerts[1];
    EXPECT_EQ(done.title, "Visuels fusionnés");
    EXPECT_EQ(done.buttons, (QStringList{"Ouvrir le rapport", "OK"}));
    // How the numbers arise: Foo and Bar are both kept from AbletonOrvane, which gives 2;
    // LogicOrvane's older Foo gives way to the newer one, which gives 1 replaced and 1 real
    // conflict.
    EXPECT_EQ(done.text.toStdString(), "Gardés dans le dossier commun : 2 d'AbletonOrvane\n"
                                       "Remplacés par une version plus récente : 1\n"
                                       "Identiques (un seul gardé) : 0\n"
                                       "Même écran (le plus récent gardé) : 0\n"
                                       "Vrais conflits (le plus récent gardé) : 1\n"
                                       "\nLes visuels écartés sont dans OrvaneShared/Conflits-fusion/ ; rien n'a été "
                                       "supprimé.");
    const QStringList journal = h.journal();
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal[0], "Fusion des visuels : 3 visuels de plugins tiers à traiter.");
    EXPECT_EQ(journal[1].toStdString(),
              "Fusion des visuels : gardés 2 d'AbletonOrvane ; 1 remplacés par une version plus récente ; 0 "
              "identiques ; 0 même écran et 1 vrais conflits (le plus récent gardé, l'autre dans Conflits-fusion) ; "
              "2 visuels affichés.");
    ASSERT_TRUE(journal[2].startsWith("Rapport de fusion : " + shared() + "Rapport-fusion-visuels-"));
    // Cuts the path out of the journal line, as the report's name contains the time of the run and
    // cannot be written down here.
    const QString report = journal[2].mid(QStringLiteral("Rapport de fusion : ").size());
    EXPECT_EQ(h.workspace.openedUrls, QList<QUrl>{QUrl::fromLocalFile(report)});
    // The report names the plug-in from the library.
    EXPECT_TRUE(contents(report).contains("<h3>1. Pro-Q 3</h3>"));
}

TEST_F(VisualMergeTest, AHeldLockOrARunningCaptureRefusesTheMergeWithItsToast) {
    write(logic() + "^Foo.png", picture(Qt::red), 1000);
    const Engine::Plan plan = Engine::plan();
    // The lock file lies in the shared folder, which no merge has created yet.
    QDir().mkpath(shared());

    // Set for this one call, so the first toast comes from the capture and the second from the
    // lock.
    captureRunning = true;
    merge.start(plan.sources, plan.summaries, library.plugins());
    captureRunning = false;
    {
        // Held until the end of the block, which then frees the lock for the last start.
        const std::optional<platform::FileLock> other = platform::FileLock::tryAcquire(shared() + ".fusion.lock");
        ASSERT_TRUE(other);
        merge.start(plan.sources, plan.summaries, library.plugins());
    }
    EXPECT_FALSE(merge.isRunning());
    EXPECT_EQ(
        h.toasts,
        (QList<Toast>{{ToastStyle::warning,
                       QString::fromUtf8("Une capture est en cours : relancer la fusion des visuels une fois la "
                                         "capture finie (menu 🧩 › « Fusionner les visuels des apps "
                                         "Orvane… »).")},
                      {ToastStyle::warning,
                       QString::fromUtf8("Une fusion des visuels est déjà en cours dans une autre app Orvane.")}}));
    EXPECT_TRUE(h.journal().isEmpty());
    // A refused merge must leave no trace on disk, not even an empty folder.
    EXPECT_FALSE(QFile::exists(sharedThumbnails()));

    // Once the capture is over and the lock free, the same merge runs.
    merge.start(plan.sources, plan.summaries, library.plugins());
    EXPECT_TRUE(merge.isRunning());
    ASSERT_TRUE(finishRun());
}

TEST_F(VisualMergeTest, FortyFailuresLogThirtyLinesAndLeaveTheStoreWhereItWas) {
    for (int i = 0; i < 40; ++i)
        write(logic() + QString("k%1.png").arg(i, 2, 10, QChar('0')), picture(Qt::red), 1000);
    const Engine::Plan plan = Engine::plan();
    // Removed between planning and running, so each of the 40 planned sources has lost its file
    // and fails.
    QDir(logic()).removeRecursively();

    merge.start(plan.sources, plan.summaries, library.plugins());
    ASSERT_TRUE(finishRun());
    // With failures the store stays on the edition's own folder; switching would hide pictures
    // that never reached the shared one.
    EXPECT_FALSE(store.usesSharedFolder());
    const QStringList journal = h.journal();
    // The single failure lines stop at 30, while the alert below still gives the full count of 40.
    EXPECT_EQ(journal.filter(QRegularExpression("^Fusion : LogicOrvane / k\\d\\d\\.png : ")).size(), 30);
    ASSERT_EQ(h.prompter.alerts.size(), 1u);
    EXPECT_EQ(h.prompter.alerts[0].title, "Visuels fusionnés, avec des échecs");
    EXPECT_TRUE(h.prompter.alerts[0].text.startsWith("Gardés dans le dossier commun : aucun\n"));
    EXPECT_TRUE(h.prompter.alerts[0].text.contains("\nÉchecs : 40 (voir le journal)\n\nLes visuels écartés"));
    ASSERT_GE(journal.size(), 2);
    // Entry 0 is the line written at the start, so the summary is entry 1, ahead of the single
    // failures. Its level is raised to warning because of them.
    EXPECT_TRUE(journal[1].startsWith("Fusion des visuels : gardés 0 ; 0 remplacés"));
    EXPECT_EQ(h.center.entries()[1].level, LogLevel::warning);
}

} // namespace
