/*
 * Runs whole capture batches, leftover-track removals and single open-window captures against
 * scripted bridge answers, a harness clock and a fixture screen, then compares the journal,
 * toasts, results and sent commands. Answers are scripted before the capture starts; serving one
 * runs its hook, which changes the window list and notes the time, so the script alone decides how
 * each item ends. The hooks share counters that let a test make Live quit or cancel the run after
 * a chosen clean-up. Messages are compared with their full French wording, so rewording one in the
 * app means changing it here too. Many tests loop over a table of rows on one fixture, so state
 * left by a row is reset, or measured as a difference.
 */
#include "OrvaneCore/model/CaptureError.h"
#include "tests/AbletonOrvane/capture/LiveCaptureFixture.h"

#include <mutex>

namespace orvane::live {
namespace {

using namespace capturefixture;

// Carries no script_version, unlike the old-script replies of the batch tests, so the removal has
// only the refused command to judge the script by.
const QJsonObject unknownCommand{{"ok", false}, {"error_code", "bad_request"}, {"error", "commande inconnue"}};
// The reason given in the summary when two plug-ins in a row show no window and more are waiting.
const QString windowStop = "aucune fenêtre de plugin ouverte par Live pour 2 plugins de suite";

// A native Live device: the flag puts it in the heading's device count and makes a batch ask for
// Accessibility. Its key is built from the lower-cased name, so "Reverb" gives "live-reverb".
AudioPlugin device(const QString& name) {
    return AudioPlugin{.id = name,
                       .name = name,
                       .manufacturer = "Ableton",
                       .detectedType = PluginType::effect,
                       .isNativeDAWPlugin = true,
                       .keyOverride = "live-" + name.toLower()};
}

AudioPlugin vst(const QString& name) {
    return PluginFixture::vst3(name, "Acme").browserPath(QStringList{"VST3", "Acme", name});
}

// Whole batches against a scripted OrvaneBridge: each "capture_prepare" answer says whether Live
// opens the plug-in's window, every clean-up closes it again.
class LiveVisualCaptureBatchTest : public LiveCaptureFixture {
public:
    LiveVisualCaptureBatchTest() {
        // Default answer with no "removed" list, which writes nothing to the journal, so tests
        // that are not about leftovers see only their own lines.
        peer.script("remove_capture_tracks", Answer::reply({{"ok", true}}));
        // The hook runs for each clean-up served, so tests need to script only "capture_prepare"
        // to get the window closed and the counters moved.
        peer.script("capture_cleanup",
                    Answer::reply({{"ok", true}, {"deleted", true}, {"detail", "piste supprimée"}}).then([this] {
                        cleanedUp();
                    }));
    }

    // Loaded, and Live opens its window.
    Answer opening(const QString& name) {
        // The id and the picture are set when the answer is built, but the window joins the list
        // only when the answer is served. An answer that is never reached therefore leaves a
        // picture behind but no window to find.
        const quint32 id = nextWindow++;
        screen.windows[id] = {filled(QSize(300, 200), Qt::cyan), 1};
        return Answer::reply({{"ok", true}, {"match", "exacte"}}).then([this, id, name] {
            note(prepareTimes);
            list.setWindows({live(id, name + "/Orvane (capture)")});
        });
    }
    // The same successful reply as opening(), but the window list stays empty: the plug-in counts
    // as loaded and the capture fails for want of a window.
    Answer noWindow() {
        return Answer::reply({{"ok", true}, {"match", "exacte"}}).then([this] { note(prepareTimes); });
    }
    void cleanedUp() {
        note(cleanupTimes);
        list.setWindows({});
        // Counts over the whole test, not per run. The first clean-up gives 1, so a limit of 0
        // never matches, and the equality makes each limit act on one clean-up only.
        int done = ++cleanups;
        if (done == quitAfter)
            liveApp->terminated = true;
        // The task is checked first because a clean-up may be served when no run holds one.
        if (done == stopAfter && service.task())
            service.task()->cancel();
    }
    void note(std::vector<platform::Clock::TimePoint>& times) {
        std::lock_guard lock(timesMutex);
        times.push_back(h.clock.now());
    }

    // Confirmed (or declined), then run to its end.
    void run(const QList<AudioPlugin>& plugins, bool confirm = true) {
        // The answer has to be queued before runBatch(), which asks for confirmation. Button 0
        // confirms and button 1 declines; after a refusal nothing is running, so the wait below
        // ends at once.
        h.prompter.answerButton(confirm ? 0 : 1);
        capture.runBatch(plugins);
        // A failed ASSERT in a helper leaves only the helper, so the calling test goes on to its
        // own checks. The final runPending() handles what the end of the run left in the queue.
        ASSERT_TRUE(h.queue.runUntil([&] { return !service.isRunning(); }, std::chrono::seconds(120)));
        h.queue.runPending();
    }
    // One line per result, such as "A ✓ Captured OK", so that a test can compare name, outcome and
    // message together.
    QStringList results() const {
        QStringList lines;
        for (const auto& result : service.results())
            lines << result.name + (result.succeeded ? " ✓ " : " ✗ ") + result.message;
        return lines;
    }
    // Waits for the leftover removals started on workers.
    void settleWorkers() {
        // A zero timeout turns waitForAll() into a poll, which lets the queue keep running between
        // checks instead of blocking while a worker is busy. The last runPending() handles what
        // the workers posted as they finished.
        ASSERT_TRUE(h.queue.runUntil([] { return platform::Worker::waitForAll(std::chrono::milliseconds(0)); }));
        h.queue.runPending();
    }

    // Starts above 7, the id the open-window tests set by hand, so the two never meet.
    quint32 nextWindow = 10;
    std::atomic<int> cleanups{0};
    // Number of the clean-up after which Live counts as closed; 0 turns it off.
    int quitAfter = 0;
    // Number of the clean-up after which the running task is cancelled, as a user's stop would do;
    // 0 turns it off.
    int stopAfter = 0;
    // Held while a hook appends to either list of times. The pause test reads them once run() has
    // returned.
    std::mutex timesMutex;
    std::vector<platform::Clock::TimePoint> prepareTimes;
    std::vector<platform::Clock::TimePoint> cleanupTimes;
};

// Each row also fails the checks that come later, so its message proves the order: running batch,
// empty list, screen permission, Live itself. The first row, for instance, has an empty list, no
// permission and no Live, yet reports only the running capture.
TEST_F(LiveVisualCaptureBatchTest, RefusalsComeInOrderAndStartNothing) {
    const QString screenMessage =
        "Autorisation « Enregistrement de l'écran » requise pour capturer les fenêtres d'Ableton Live.";
    const QString liveMessage =
        "Ableton Live n'est pas lancé. Ouvrez Live (et un Set), sélectionnez une piste, puis réessayez.";
    const struct {
        const char* what;
        bool running;
        bool empty;
        bool screenGranted;
        bool liveRuns;
        QString message;
        LogLevel level;
    } cases[] = {
        {"a capture running, empty list", true, true, false, false, "Une capture est déjà en cours.",
         LogLevel::warning},
        {"empty list", false, true, false, false, "Aucun plugin à capturer via Ableton Live.", LogLevel::warning},
        {"screen refused before Live", false, false, false, false, screenMessage, LogLevel::error},
        {"Live not running", false, false, true, false, liveMessage, LogLevel::error},
    };
    for (const auto& c : cases) {
        if (c.running)
            service.beginDAWRun(1);
        screen.granted = c.screenGranted;
        // Takes out the Live instance of the row before, or of the fixture, so that only the row
        // decides whether Live is found.
        h.workspace.running.clear();
        if (c.liveRuns)
            h.workspace.running.push_back(liveApp);
        // The permission's explanation is answered whichever way.
        h.prompter.answerButton(1);
        capture.runBatch(c.empty ? QList<AudioPlugin>{} : QList{vst("Verb")});
        h.queue.runPending();
        EXPECT_EQ(service.lastMessage(), c.message) << c.what;
        EXPECT_EQ(h.center.entries().back().level, c.level) << c.what;
        // Named after the current driver, a fake one here.
        EXPECT_TRUE(h.toasts.back().message.endsWith(" — " + c.message)) << c.what;
        if (c.running)
            service.endRun("fin");
        // Rows refused before any question leave their answer unused; left in place, it would
        // answer a question of a later row.
        h.prompter.alertAnswers.clear();
    }
    // Checked once after all rows: not one refusal sent a command to the bridge.
    EXPECT_TRUE(peer.requests().empty());
}

TEST_F(LiveVisualCaptureBatchTest, DeclinedConfirmationLosesTheHiddenNote) {
    // Leaves a pending note about hidden plug-ins. Declining must use it up, or the next batch
    // would report plug-ins hidden from this one.
    capture.logBatchRequest({}, {}, false, QStringLiteral("2 plugins masqués"));
    run({vst("Verb")}, false);
    EXPECT_EQ(journal().back(), "Capture Ableton Live annulée.");
    EXPECT_FALSE(capture.marks().takePendingHiddenNote());
    // A declined batch never became a run, so the service has no closing message.
    EXPECT_FALSE(service.lastMessage());
    EXPECT_TRUE(peer.requests().empty());
}

TEST_F(LiveVisualCaptureBatchTest, HeadingCountsItemsAndAccessibilityIsAskedOnlyForDevices) {
    // Access stays refused for both rows; the second still expects no prompt, because a list
    // without a native device has no use for it.
    ax.setTrusted(false);
    const AudioPlugin reverb = device("Reverb");
    const QString warning = "Autorisation « Accessibilité » absente : les appareils natifs ne pourront pas être "
                            "découpés dans la fenêtre de Live (aucune image enregistrée). Autorisez AbletonOrvane, "
                            "puis relancez la capture.";
    const struct {
        QList<AudioPlugin> plugins;
        QString heading;
        int prompts;
    } cases[] = {
        {{reverb, vst("A"), vst("B")}, "──── Capture via Ableton Live de 3 éléments (dont 1 appareil natif)", 1},
        {{vst("A")}, "──── Capture via Ableton Live de 1 élément", 0},
    };
    for (const auto& c : cases) {
        peer.script("capture_prepare", noWindow());
        // The journal and the prompt counter grow across rows, so each row looks only at what was
        // added since this point. The first row expects one prompt more, the second none.
        const int before = int(journal().size());
        const int prompts = ax.trustPromptCount();
        run(c.plugins);
        const QStringList lines = journal().mid(before);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], c.heading);
        EXPECT_TRUE(lines[1].contains("AbletonOrvane")) << lines[1].toStdString();
        EXPECT_EQ(ax.trustPromptCount() - prompts, c.prompts);
        // The warning must be there exactly when the prompt was: with the device in the list, and
        // not for plug-ins alone.
        EXPECT_EQ(lines.contains(warning), c.prompts == 1);
    }
}

// Two windowless plug-ins in a row stop the batch only if others are waiting. With A and B failing
// and C left it ends as "Arrêté" with 2 of 3 processed; without C the same two failures end as
// "Terminé". Any other outcome between them restarts the count, so no window, not found, no
// window, success runs through all four items.
TEST_F(LiveVisualCaptureBatchTest, OutcomesCountStopAndSumUp) {
    const AudioPlugin a = vst("A"), b = vst("B"), c3 = vst("C"), d = vst("D");
    const QString tooOld = LiveCaptureError::scriptTooOld("0.2.0").description();
    const Answer oldScript = Answer::reply(
        {{"ok", false}, {"error_code", "bad_request"}, {"error", "commande inconnue"}, {"script_version", "0.2.0"}});
    const Answer notInBrowser = Answer::reply({{"ok", false}, {"error_code", "not_found"}});
    const struct {
        const char* what;
        QList<AudioPlugin> plugins;
        // Functions rather than ready answers, because opening() takes a window id and changes the
        // fixture's screen; they are called only for the row about to run.
        std::vector<std::function<Answer()>> prepares;
        QString summary;
        int processed;
        ToastStyle toast;
    } cases[] = {
        {"two without window, more to come",
         {a, b, c3},
         {[&] { return noWindow(); }, [&] { return noWindow(); }, [&] { return opening("C"); }},
         "Arrêté (" + windowStop + ") : 0 capturé, 2 échecs.",
         2,
         ToastStyle::warning},
        {"two without window, the second the last",
         {a, b},
         {[&] { return noWindow(); }, [&] { return noWindow(); }},
         "Terminé : 0 capturé, 2 échecs.",
         2,
         ToastStyle::success},
        {"a success first",
         {a, b, c3},
         {[&] { return opening("A"); }, [&] { return noWindow(); }, [&] { return noWindow(); }},
         "Terminé : 1 capturé, 2 échecs.",
         3,
         ToastStyle::success},
        {"another failure between resets the count",
         {a, b, c3, d},
         {[&] { return noWindow(); }, [&] { return notInBrowser; }, [&] { return noWindow(); },
          [&] { return opening("D"); }},
         "Terminé : 1 capturé, 3 échecs.",
         4,
         ToastStyle::success},
        {"an old script stops at once",
         {a, b},
         {[&] { return oldScript; }},
         "Arrêté (" + tooOld + ") : 0 capturé, 1 échec.",
         1,
         ToastStyle::warning},
        {"a bridge gone stops at once",
         {a, b},
         {[&] { return Answer::closing(); }},
         "Arrêté (",
         1,
         ToastStyle::warning},
    };
    for (const auto& c : cases) {
        std::vector<Answer> answers;
        for (const auto& answer : c.prepares)
            answers.push_back(answer());
        peer.script("capture_prepare", answers);
        const qsizetype before = peer.requests().size();
        run(c.plugins);
        // Only the start is compared, since the row for the closed connection leaves out the
        // reason in its brackets.
        EXPECT_TRUE(service.lastMessage()->startsWith(c.summary))
            << c.what << ": " << service.lastMessage()->toStdString();
        EXPECT_EQ(service.processed(), c.processed) << c.what;
        EXPECT_EQ(service.total(), c.plugins.size()) << c.what;
        EXPECT_EQ(h.toasts.back(), (orvane::testing::InsertionCenterHarness::Toast{
                                       c.toast, "Capture Ableton Live — " + *service.lastMessage()}))
            << c.what;
        EXPECT_EQ(h.center.entries().back().level,
                  service.lastMessage()->startsWith("Arrêté") ? LogLevel::warning : LogLevel::success)
            << c.what;
        // Counts from this row's first request on. One prepare per processed item shows that
        // nothing is tried twice and that nothing is sent once the batch has stopped.
        const qsizetype prepares = commands().mid(before).count("capture_prepare");
        EXPECT_EQ(prepares, c.processed) << c.what;
        EXPECT_FALSE(service.isRunning());
        EXPECT_FALSE(service.task());
    }
}

TEST_F(LiveVisualCaptureBatchTest, ResultLinesAndJournalOfAStoppedRun) {
    // A succeeds, B is not found and carries on, C meets an old script and ends the run. D gets no
    // answer and must not appear in the results.
    peer.script("capture_prepare", {opening("A"), Answer::reply({{"ok", false}, {"error_code", "not_found"}}),
                                    Answer::reply({{"ok", false},
                                                   {"error_code", "bad_request"},
                                                   {"error", "commande inconnue"},
                                                   {"script_version", "0.2.0"}})});
    run({vst("A"), vst("B"), vst("C"), vst("D")});
    const QString tooOld = LiveCaptureError::scriptTooOld("0.2.0").description();
    const QStringList lines = results();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("A ✓ Captured OK")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("B ✗ insertion impossible : ")) << lines[1].toStdString();
    // The result line keeps the insertion prefix, while the journal line for the same failure
    // drops it and says that the capture stopped.
    EXPECT_EQ(lines[2], "C ✗ insertion impossible : " + tooOld);
    const QStringList log = journal();
    EXPECT_TRUE(log.contains("C : " + tooOld + " — capture arrêtée."));
    // An ordinary failure reads the same in both places but for the separator: "B ✗ insertion…"
    // becomes "B : insertion…". The copy is needed because replace() changes the string it is
    // called on.
    EXPECT_TRUE(log.contains(QString(lines[1]).replace(" ✗ ", " : ")));
    EXPECT_EQ(log.back(), "Arrêté (" + tooOld + ") : 1 capturé, 2 échecs.");
    // Stopping at C does not undo the picture already stored for A.
    EXPECT_TRUE(stored(vst("A")));
}

TEST_F(LiveVisualCaptureBatchTest, PausesSeparateItemsAndNoneFollowsTheLast) {
    peer.script("capture_prepare", {opening("A"), opening("B")});
    const auto start = h.clock.now();
    run({vst("A"), vst("B")});
    EXPECT_EQ(service.lastMessage(), "Terminé : 2 capturés, 0 échec.");
    EXPECT_EQ(h.toasts.back().style, ToastStyle::success);
    ASSERT_EQ(prepareTimes.size(), 2u);
    ASSERT_EQ(cleanupTimes.size(), 2u);
    // The pause runs from one item's clean-up to the next item's prepare. Both times come from the
    // harness clock, which is why exact equality can be asked for.
    EXPECT_EQ(prepareTimes[1] - cleanupTimes[0], LiveVisualCapture::itemPause);
    // The clock still stands at the last clean-up, so no pause was added after the final item.
    EXPECT_EQ(h.clock.now(), cleanupTimes[1]);
    EXPECT_GT(cleanupTimes[1], start);
}

TEST_F(LiveVisualCaptureBatchTest, LiveQuittingOrTheUsersStopEndsTheRunBetweenItems) {
    // Live quits during B's clean-up. B still counts as captured, and the closure is noticed
    // before C, whose answer stays unused.
    quitAfter = 2;
    peer.script("capture_prepare", {opening("A"), opening("B"), opening("C")});
    run({vst("A"), vst("B"), vst("C"), vst("D"), vst("E")});
    EXPECT_EQ(service.lastMessage(), "Arrêté (Ableton Live a été fermé) : 2 capturés, 0 échec.");
    EXPECT_EQ(h.toasts.back().style, ToastStyle::warning);
    EXPECT_TRUE(journal().contains("Ableton Live a été fermé — capture arrêtée (Ableton Live n'est pas lancé. Ouvrez "
                                   "Live (et un Set), sélectionnez une piste, puis réessayez.)"));

    // Live has to count as running again before the second batch, or that batch could not start.
    liveApp->terminated = false;
    quitAfter = 0;
    // The counter carries on from the first run: it stands at 2, so the limit becomes 3, which is
    // the clean-up of the second run's first item.
    stopAfter = cleanups + 1;
    peer.script("capture_prepare", {opening("A"), opening("B")});
    run({vst("A"), vst("B"), vst("C")});
    EXPECT_EQ(service.lastMessage(), "Arrêté : 1 capturé, 0 échec.");
    EXPECT_EQ(h.center.entries().back().level, LogLevel::warning);
    // A stop asked for by the user is logged as a warning but keeps the success toast, whereas
    // Live quitting gives a warning toast as well.
    EXPECT_EQ(h.toasts.back().style, ToastStyle::success);
    EXPECT_EQ(service.processed(), 1);
}

TEST_F(LiveVisualCaptureBatchTest, QuitStopsTheRunAndWaitsForItsEnd) {
    peer.script("capture_prepare", noWindow());
    h.prompter.answerButton(0);
    // Started without run(), which would wait for the end: the quit has to arrive while the batch
    // has only just begun.
    capture.runBatch({vst("A"), vst("B"), vst("C")});
    // The callback keeps the queue moving while stopAtQuit() waits. On return the run must be
    // over, with its summary written and no plug-in prepared.
    capture.stopAtQuit([&] { h.queue.runPending(); });
    EXPECT_FALSE(service.isRunning());
    EXPECT_EQ(service.lastMessage(), "Arrêté : 0 capturé, 0 échec.");
    EXPECT_FALSE(commands().contains("capture_prepare"));
}

TEST_F(LiveVisualCaptureBatchTest, LeftoverRemovalWritesOneLineByOutcome) {
    const QJsonObject oneTrack{{"ok", true},
                               {"removed", QJsonArray{QJsonObject{{"index", 3}, {"devices", QJsonArray{"Drift"}}}}}};
    // Covers the plural wording, the separator between tracks, a track without devices ("n° 5,
    // vide") and the track selected again afterwards.
    const QJsonObject twoTracks{{"ok", true},
                                {"removed", QJsonArray{QJsonObject{{"index", 4}, {"devices", QJsonArray{"A", "B"}}},
                                                       QJsonObject{{"index", 5}, {"devices", QJsonArray{}}}}},
                                {"restored_track", "X"}};
    const QString unchecked = "Pistes « Orvane (capture) » restantes non vérifiées (lancement de l'app) : ";
    const struct {
        const char* what;
        Answer answer;
        QString line; // empty: nothing written; a trailing "…" compares the start only
        LogLevel level;
    } cases[] = {
        {"nothing to remove", Answer::reply({{"ok", true}}), "", LogLevel::info},
        {"an empty list", Answer::reply({{"ok", true}, {"removed", QJsonArray{}}}), "", LogLevel::info},
        {"one track", Answer::reply(oneTrack),
         "Piste temporaire restante d'une capture précédente (lancement de l'app) : 1 piste « Orvane (capture) » "
         "supprimée (n° 3 : Drift).",
         LogLevel::warning},
        {"two tracks", Answer::reply(twoTracks),
         "Pistes temporaires restantes d'une capture précédente (lancement de l'app) : 2 pistes « Orvane (capture) » "
         "supprimées (n° 4 : A, B ; n° 5, vide), piste « X » resélectionnée.",
         LogLevel::warning},
        {"an old script", Answer::reply(unknownCommand),
         unchecked + "Remote Script antérieur à 0.4.1, quittez et relancez Live.", LogLevel::info},
        {"no answer", Answer::closing(), unchecked + "…", LogLevel::warning},
    };
    for (const auto& c : cases) {
        peer.script("remove_capture_tracks", c.answer);
        const int before = int(journal().size());
        // The text passed here comes back in brackets in each line written.
        capture.cleanUpLeftoverCaptureTracks("lancement de l'app");
        // The line is written only when the worker's outcome has been handled, so the journal must
        // not be read before this.
        settleWorkers();
        const QStringList lines = journal().mid(before);
        if (c.line.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(lines.size(), 1) << c.what;
        // The trailing "…" is one character, so chopped(1) leaves the fixed start. Asking for a
        // line longer than the pattern means at least two characters of reason must follow that
        // start.
        if (c.line.endsWith("…"))
            EXPECT_TRUE(lines[0].startsWith(c.line.chopped(1)) && lines[0].size() > c.line.size()) << c.what;
        else
            EXPECT_EQ(lines[0], c.line) << c.what;
        EXPECT_EQ(h.center.entries().back().level, c.level) << c.what;
    }
}

TEST_F(LiveVisualCaptureBatchTest, LaunchRemovalWaitingForLiveNeverDeletesTheBatchsTrack) {
    // The first removal answers after 300 ms, which keeps it in progress while the batch is
    // started and another removal is requested. The second answer removes nothing and so writes no
    // line.
    peer.script("remove_capture_tracks",
                {Answer::reply(
                     {{"ok", true}, {"removed", QJsonArray{QJsonObject{{"index", 3}, {"devices", QJsonArray{"Old"}}}}}})
                     .after(std::chrono::milliseconds(300)),
                 Answer::reply({{"ok", true}})});
    // Still waiting for the script when the batch starts, and one more asked for meanwhile.
    capture.cleanUpLeftoverCaptureTracks("lancement de l'app");
    peer.script("capture_prepare", {opening("A"), opening("B")});
    h.prompter.answerButton(0);
    capture.runBatch({vst("A"), vst("B")});
    capture.cleanUpLeftoverCaptureTracks("lancement de l'app");
    ASSERT_TRUE(h.queue.runUntil([&] { return !service.isRunning(); }, std::chrono::seconds(120)));
    settleWorkers();

    // Both removals come before the first prepare. One sent later could find the track the batch
    // had just created and delete it under the capture.
    EXPECT_EQ(commands(), QStringList({"remove_capture_tracks", "remove_capture_tracks", "capture_prepare",
                                       "capture_cleanup", "capture_prepare", "capture_cleanup"}));
    EXPECT_EQ(service.lastMessage(), "Terminé : 2 capturés, 0 échec.");
    const QStringList lines = journal();
    // Two removals ran, but only the first one deleted a track, so a single line is expected.
    EXPECT_EQ(lines.filter("d'une capture précédente").size(), 1);
    EXPECT_TRUE(lines.contains("Piste temporaire restante d'une capture précédente (lancement de l'app) : 1 piste « "
                               "Orvane (capture) » supprimée (n° 3 : Old)."));
}

TEST_F(LiveVisualCaptureBatchTest, OpenWindowIsFoundByNameAndPhotographed) {
    AudioPlugin mono = vst("Synth A (m)");
    AudioPlugin stereo = vst("Synth A (s)");
    // Both variants share one visual key, so a picture taken for one serves the other.
    stereo.visualKeyOverride = mono.visualKey();
    library = {mono, stereo};
    // The id must match the one given to live() below, as it links the listed window to its
    // picture.
    screen.windows[7] = {filled(QSize(300, 200), Qt::cyan), 1};
    const QString found = "Visuel de « Synth A (s) » capturé depuis Ableton Live (300×200 px, fenêtre n°7, « Live » "
                          "(pid 4310), 300×200, niveau 0, « Synth A/Piano »).";
    const struct {
        const char* what;
        // How long the window stays missing. At 0 s it is found without bringing Live forward; at
        // 1 s Live is activated once and the capture waits exactly that second.
        platform::Clock::Duration opensAfter;
        int activations;
        double waited;
    } cases[] = {
        {"already open", 0s, 0, 0},
        {"opens once Live is in front", 1s, 1, 1},
    };
    for (const auto& c : cases) {
        liveApp->activations = 0;
        // Removes the window of the row before, which would otherwise be found at once and hide
        // the wait.
        list.setWindows({});
        list.setWindowsAfter(c.opensAfter, {live(7, "Synth A/Piano")});
        const auto start = h.clock.now();
        onRun([&] {
            capture.captureFromOpenWindow(stereo, {});
            return 0;
        });
        EXPECT_EQ(journal().back(), found) << c.what;
        EXPECT_EQ(liveApp->activations, c.activations) << c.what;
        EXPECT_NEAR(secondsSince(start), c.waited, 1e-9) << c.what;
        // Stored once, under the requested plug-in's key (shared with its sibling).
        EXPECT_EQ(thumbnails.existing(), QSet<QString>{stereo.visualKey()}) << c.what;
    }
    // A capture from an open window is not a batch: it leaves the counter and the result list
    // alone.
    EXPECT_EQ(service.processed(), 0);
    EXPECT_TRUE(service.results().isEmpty());
}

TEST_F(LiveVisualCaptureBatchTest, OpenWindowFailuresAreOneErrorLine) {
    const AudioPlugin verb = vst("Verb");
    const struct {
        const char* what;
        QList<QVariantMap> windows;
        QString error;
    } cases[] = {
        {"an unrelated window",
         {live(7, "Other/Piano")},
         "Capture depuis Live : " +
             LiveCaptureError::openWindowMismatch("Verb", {"Verb"}, {"Other/Piano"}).description()},
        {"no window", {}, "Capture depuis Live : " + LiveCaptureError::noOpenPluginWindow().description()},
    };
    for (const auto& c : cases) {
        list.setWindows(c.windows);
        onRun([&] {
            capture.captureFromOpenWindow(verb, {});
            return 0;
        });
        EXPECT_EQ(journal().back(), c.error) << c.what;
        EXPECT_EQ(h.center.entries().back().level, LogLevel::error);
    }
    EXPECT_FALSE(stored(verb));

    // Screen recording refused: the settings open, nothing else is tried.
    screen.granted = false;
    // Live is missing too, yet the permission error is the one reported: the permission is checked
    // first.
    h.workspace.running = {};
    onRun([&] {
        capture.captureFromOpenWindow(verb, {});
        return 0;
    });
    EXPECT_EQ(journal().back(),
              "Capture depuis Live : " + CaptureError(CaptureError::Case::permissionDenied).description());
    EXPECT_FALSE(h.workspace.openedUrls.isEmpty());

    // A Live device is refused before anything else.
    const int before = int(journal().size());
    // The screen is still refused and Live still absent here, so this single line about the device
    // shows that its check comes before both.
    capture.capture(device("Reverb"));
    EXPECT_EQ(journal().mid(before),
              QStringList({"« Reverb » est un appareil natif de Live : il n'a pas de fenêtre "
                           "propre. Utilisez « Capturer automatiquement (via Ableton Live) »."}));
}

} // namespace
} // namespace orvane::live
