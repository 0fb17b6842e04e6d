/*
 * Runs whole capture batches against scripted results and checks the journal, counters, marks and
 * results they leave. A test fills ScriptedSteps with outcomes per plug-in name, calls run(),
 * which starts the service and turns the main queue until the task has finished, and only then
 * reads the service. The cases follow what a time-out leads to: it is held open until the next
 * plug-in shows whether the hosting service is stuck, and ends in a retry, a recovery or a stop.
 * The last test covers the state a capture inside the DAW shares with this service.
 */
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/CaptureRunSteps.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "tests/support/core/FakeDAWVisualCapture.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"
#include "tests/support/core/PluginFixture.h"

#include <QHash>
#include <gtest/gtest.h>

#include <deque>
#include <variant>

namespace orvane {
namespace {

using testing::PluginFixture;
using Service = VisualCaptureService;
using Case = CaptureError::Case;
using Line = std::pair<LogLevel, QString>;

// Returned for an unscripted capture and repeated by the service at the end of its success line,
// so tests build the expected line from the same constant.
const QString captured = QStringLiteral("Captured OK (10×10 px, hors processus)");

// Scripts a stop that arrives while this plug-in is being captured.
struct Cancel {};
using Outcome = std::variant<QString, CaptureError, Cancel>;

// Outcomes scripted per plug-in name (a success when none is left), on the run's thread.
class ScriptedSteps : public CaptureRunSteps {
public:
    // The name is recorded before the outcome is known, so captures lists attempts, including
    // failures and retries. Outcomes are used up from the front: with one time-out scripted for
    // P1, the first attempt throws and the second succeeds.
    QString capture(const AudioPlugin& plugin, const platform::CancellationToken& cancel) override {
        captures.append(plugin.name);
        std::deque<Outcome>& queue = outcomes[plugin.name];
        if (queue.empty())
            return captured;
        // Copied because pop_front() destroys the element, and the outcome is still needed for the
        // throw or the return.
        const Outcome outcome = queue.front();
        queue.pop_front();
        if (const auto* error = std::get_if<CaptureError>(&outcome))
            throw *error;
        if (std::holds_alternative<Cancel>(outcome)) {
            // The token is cancelled before the throw, so whoever catches the exception already
            // finds the run cancelled.
            cancel.cancel();
            throw CaptureCancelled();
        }
        return std::get<QString>(outcome);
    }
    bool probe(double) override { return probes; }
    // Keeps the reason and the running number for the tests to compare; the answer decides whether
    // the run may go on.
    bool recycle(const QString& reason, int number, bool, const platform::CancellationToken&) override {
        recycles.append({reason, number});
        return recycleAnswer;
    }
    bool recover(bool, const platform::CancellationToken&) override {
        ++recoveries;
        return recoverAnswer;
    }
    quint64 footprint() override { return bytes; }
    QString statusText() override { return QStringLiteral("état"); }

    // Fill this before the run starts and read the records after it has ended, because capture()
    // uses them on the run's thread in between.
    QHash<QString, std::deque<Outcome>> outcomes;
    // With the default answers the service replies, recycles and recovers, so a test changes only
    // the step it wants to see fail.
    bool probes = true;
    bool recycleAnswer = true;
    bool recoverAnswer = true;
    // Zero keeps recycling by memory out of the other tests; one test raises it above the
    // threshold.
    quint64 bytes = 0;
    QStringList captures;
    QList<std::pair<QString, int>> recycles;
    int recoveries = 0;
};

// Gives an equal error on each call, so a test can script it and use its description() in the
// expected text.
CaptureError timeout() {
    return CaptureError(Case::outOfProcessTimeout, QStringLiteral("délai dépassé (instanciation, 10 s)"));
}

// The members are public because some tests build further fixtures of this type inside their own
// body and reach into them.
class CaptureRunTest : public ::testing::Test {
public:
    CaptureRunTest() {
        h.driver->answers.displayName = QStringLiteral("Logic Pro");
        h.driver->answers.shortName = QStringLiteral("Logic");
        h.driver->answers.visualCapture = dawCapture;
    }

    // Names run from P1 to P followed by count, the same names tests use as keys for outcomes.
    static QList<AudioPlugin> units(int count) {
        QList<AudioPlugin> plugins;
        for (int i = 1; i <= count; ++i)
            plugins.append(PluginFixture::au(QStringLiteral("P%1").arg(i), QStringLiteral("Acme")));
        return plugins;
    }
    // Starts the run and turns the main queue until it has ended.
    void run(const QList<AudioPlugin>& plugins, bool batch = true) {
        service.startRun(plugins, batch);
        ASSERT_TRUE(service.task());
        // A copy is kept because the service drops its own task when the run ends. The copy still
        // reports the end, which is what the wait relies on.
        const CaptureTask task = *service.task();
        ASSERT_TRUE(h.queue.runUntil([&] { return task.isFinished(); }));
        // Checked after each run, whatever its outcome: a finished run, whether complete or
        // stopped, must leave no task, no current name and no running flag.
        EXPECT_FALSE(service.isRunning());
        EXPECT_FALSE(service.task());
        EXPECT_EQ(service.currentName(), std::nullopt);
    }
    QList<Line> journal() const {
        QList<Line> lines;
        for (const InsertionLogEntry& entry : h.center.entries())
            lines.append({entry.level, entry.message});
        return lines;
    }
    QStringList messages() const {
        QStringList texts;
        for (const InsertionLogEntry& entry : h.center.entries())
            texts.append(entry.message);
        return texts;
    }
    // Looks for a line equal to the whole text and gives its first position, or -1 if there is
    // none.
    qsizetype lineOf(const QString& text) const { return messages().indexOf(text); }
    // Failures get a cross after the name, so one list shows both the order in which plug-ins were
    // settled and how.
    QStringList resultNames() const {
        QStringList names;
        for (const Service::ItemResult& result : service.results())
            names.append(result.name + (result.succeeded ? QString() : QStringLiteral(" ✗")));
        return names;
    }

    testing::InsertionCenterHarness h;
    testing::LibraryStores stores;
    platform::FakeScreenCapture screen;
    platform::MainBundle bundle;
    ThumbnailStore thumbnails{h.defaults, h.queue};
    // Shared with the driver, so a test can read the batches started here and still take the
    // capture away from the driver without destroying the fake.
    std::shared_ptr<testing::FakeDAWVisualCapture> dawCapture = std::make_shared<testing::FakeDAWVisualCapture>();
    ScriptedSteps steps;
    // Declared last because it points to the members above and has to be destroyed before them.
    Service service{{.defaults = &h.defaults,
                     .journal = &h.center,
                     .thumbnails = &thumbnails,
                     .favorites = &stores.favorites,
                     .variants = &stores.variants,
                     .prompter = &h.prompter,
                     .permission = ScreenCapturePermission(screen, h.workspace),
                     .bundle = &bundle,
                     .queue = &h.queue,
                     .clock = &h.clock,
                     .steps = &steps}};
};

TEST_F(CaptureRunTest, ABatchSettlesTimeOutsAndFailuresThenRetriesAtTheEnd) {
    const QList<AudioPlugin> plugins = units(4);
    // P1 is scripted to time out, P3 to fail for good and P4 to come out blank. P2's success shows
    // the service was not stuck, so P1 joins the retries; P4 joins them too, P3 does not. With
    // their scripts used up, P1 and P4 succeed the second time.
    steps.outcomes[QStringLiteral("P1")] = {timeout()};
    steps.outcomes[QStringLiteral("P3")] = {CaptureError(Case::invalidComponent, QStringLiteral("codes illisibles"))};
    steps.outcomes[QStringLiteral("P4")] = {CaptureError(Case::blankCapture)};
    run(plugins);

    const QString late = timeout().description();
    const QString invalid = CaptureError(Case::invalidComponent, QStringLiteral("codes illisibles")).description();
    const QString blank = CaptureError(Case::blankCapture).description();
    EXPECT_EQ(
        journal(),
        (QList<Line>{
            {LogLevel::info, QStringLiteral("──── Capture automatique de 4 visuels (instanciation hors processus)")},
            {LogLevel::info, QStringLiteral("Service d'hébergement au départ : état")},
            {LogLevel::warning,
             QStringLiteral("P1 : délai dépassé — vérification du service d'hébergement au plugin suivant.")},
            {LogLevel::warning, QStringLiteral("P1 : %1 — nouvel essai en fin de capture.").arg(late)},
            {LogLevel::success, QStringLiteral("Visuel capturé : P2 — ") + captured},
            {LogLevel::error, QStringLiteral("P3 : ") + invalid},
            {LogLevel::warning, QStringLiteral("P4 : %1 — nouvel essai en fin de capture.").arg(blank)},
            {LogLevel::info, QStringLiteral("──── Nouvel essai de 2 plugins en échec : P1, P4")},
            {LogLevel::success, QStringLiteral("Visuel capturé : P1 — ") + captured},
            {LogLevel::success, QStringLiteral("Visuel capturé : P4 — ") + captured},
            {LogLevel::info, QStringLiteral("Service d'hébergement en fin de capture : état")},
            {LogLevel::success, QStringLiteral("Terminé : 3 capturés, 1 échec.")},
        }));
    // The single recycle comes before the retries, so they start on a fresh hosting service.
    EXPECT_EQ(steps.recycles,
              (QList<std::pair<QString, int>>{{QStringLiteral("avant le nouvel essai des échecs"), 1}}));
    // A result is added once a plug-in is settled, which puts P1 and P4 behind P3. Six attempts
    // were made, yet processed stays at 4 because a queued retry isn't counted until it is
    // decided.
    EXPECT_EQ(resultNames(), (QStringList{"P2", "P3 ✗", "P1", "P4"}));
    EXPECT_EQ(std::tuple(service.total(), service.processed(), service.succeeded(), service.failed()),
              std::tuple(4, 4, 3, 1));
    // An invalid component is neither retried nor marked for the DAW.
    EXPECT_EQ(service.failedKeys(), QSet<QString>{plugins[2].componentKey()});
    EXPECT_TRUE(service.dawFallbackKeys().isEmpty());
    EXPECT_EQ(service.lastMessage(), QStringLiteral("Terminé : 3 capturés, 1 échec."));
}

TEST_F(CaptureRunTest, ABatchOfOneNeverRetriesAndItsTimeOutIsRecordedAtTheEnd) {
    const QList<AudioPlugin> plugins = units(1);
    // No plug-in follows to show whether the service is stuck, so the time-out stays open until
    // the end of the run and then becomes a failure.
    steps.outcomes[QStringLiteral("P1")] = {timeout()};
    run(plugins);
    const QStringList lines = messages();
    ASSERT_GE(lines.size(), 4);
    // Only the tail is compared. The verdict on P1 and the summary of DAW marks must precede the
    // closing state line and the total.
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{QStringLiteral("P1 : %1 — à capturer via Logic Pro").arg(timeout().description()),
                           QStringLiteral("1 plugin en échec hors Logic, marqué « à capturer via Logic Pro » : P1. "
                                          "Utilisez « Capturer via Logic Pro » (feuille de capture ou menu Visuel)."),
                           QStringLiteral("Service d'hébergement en fin de capture : état"),
                           QStringLiteral("Terminé : 0 capturé, 1 échec.")}));
    // A batch of one has no retry phase, so it has no recycle before it either, and P1 is
    // attempted once.
    EXPECT_TRUE(steps.recycles.isEmpty());
    EXPECT_EQ(steps.captures, QStringList{"P1"});
    EXPECT_TRUE(service.isMarkedForDAWCapture(plugins[0]) ||
                service.dawFallbackKeys().contains(plugins[0].componentKey()));
    EXPECT_EQ(service.failedKeys(), QSet<QString>{plugins[0].componentKey()});
}

TEST_F(CaptureRunTest, CaptureOneGoesToTheDAWOrRunsOnceWithoutFailureMarks) {
    AudioPlugin native = PluginFixture::au("Channel EQ", "Apple");
    native.isNativeDAWPlugin = true;
    const AudioPlugin vst = PluginFixture::vst3("Wide", "Acme");
    // Native devices and VST3 plug-ins go to the DAW's own capture. They start no task here; only
    // the Audio Unit below runs out of process.
    service.captureOne(native);
    service.captureOne(vst);
    EXPECT_EQ(dawCapture->startedBatches, (QList<AudioPlugin>{native, vst}));
    EXPECT_FALSE(service.task());

    const AudioPlugin unit = PluginFixture::au("Glow", "Acme");
    // A missing interface earns a DAW mark but no failure mark, unlike the batch of one above,
    // which leaves both. The closing message still counts it as a failure.
    steps.outcomes[QStringLiteral("Glow")] = {CaptureError(Case::noInterface)};
    service.captureOne(unit);
    ASSERT_TRUE(service.task());
    // Copied for the same reason as in run(), which can't be used here because captureOne() starts
    // the run itself.
    const CaptureTask task = *service.task();
    ASSERT_TRUE(h.queue.runUntil([&] { return task.isFinished(); }));
    EXPECT_EQ(steps.captures, QStringList{"Glow"});
    EXPECT_TRUE(service.failedKeys().isEmpty());
    EXPECT_TRUE(service.dawFallbackKeys().contains(unit.componentKey()));
    EXPECT_EQ(service.lastMessage(), QStringLiteral("Terminé : 0 capturé, 1 échec."));

    // Without a DAW capture, a native device starts nothing at all.
    h.driver->answers.visualCapture.reset();
    const qsizetype lines = h.center.entries().size();
    service.captureOne(native);
    EXPECT_EQ(h.center.entries().size(), size_t(lines));
}

TEST_F(CaptureRunTest, TwoTimeOutsInARowRecoverTheServiceAndCaptureTheSecondAgain) {
    // The second time-out in a row points to a stuck service and puts the blame on P1. After the
    // recovery P2 is attempted again and, its single time-out used up, succeeds; P1 is not retried
    // at the end. That gives the attempts P1, P2, P2, P3 and the total of 2 captured, 1 failed.
    steps.outcomes[QStringLiteral("P1")] = {timeout()};
    steps.outcomes[QStringLiteral("P2")] = {timeout()};
    run(units(3));
    EXPECT_EQ(steps.captures, (QStringList{"P1", "P2", "P2", "P3"}));
    EXPECT_EQ(steps.recoveries, 1);
    const QStringList lines = messages();
    EXPECT_TRUE(lines.contains(QStringLiteral("Deux délais dépassés de suite (« P1 » puis « P2 ») : service "
                                              "d'hébergement hors processus probablement bloqué par « P1 ». Capture "
                                              "en pause…")));
    EXPECT_TRUE(lines.contains(QStringLiteral("P1 : %1 ; a bloqué le service d'hébergement hors processus — à "
                                              "capturer via Logic Pro")
                                   .arg(timeout().description())));
    EXPECT_LT(lineOf(QStringLiteral("P2 : nouvel essai après la relance du service.")),
              lineOf(QStringLiteral("Visuel capturé : P2 — ") + captured));
    EXPECT_EQ(service.lastMessage(), QStringLiteral("Terminé : 2 capturés, 1 échec."));
}

TEST_F(CaptureRunTest, AFourthStallStopsTheRunWithWhatWasLeft) {
    // Two time-outs per name make each recovery lead to another stall. P1 and P2 give stall 1, P2
    // again and P3 stall 2, P3 and P4 stall 3, P4 and P5 stall 4. The first three are recovered
    // and cost P1, P2 and P3. The fourth stops the run and fails both P4 and P5: 5 failures, and
    // P6 to P8 left over.
    for (int i = 1; i <= 8; ++i)
        steps.outcomes[QStringLiteral("P%1").arg(i)] = {timeout(), timeout()};
    run(units(8));
    EXPECT_EQ(steps.recoveries, 3);
    const QString reason = QStringLiteral("service d'hébergement bloqué à répétition (4 fois)");
    const QString message = QStringLiteral("Arrêté (%1) : 0 capturé, 5 échecs, 3 non traités.").arg(reason);
    EXPECT_EQ(service.lastMessage(), message);
    const QList<Line> lines = journal();
    ASSERT_GE(lines.size(), 2);
    // The total comes before the error that explains the stop, yet lastMessage() keeps the total.
    EXPECT_EQ(lines[lines.size() - 2], (Line{LogLevel::warning, message}));
    EXPECT_EQ(lines.back().first, LogLevel::error);
    EXPECT_TRUE(lines.back().second.startsWith(QStringLiteral("Capture arrêtée : ") + reason + QStringLiteral(".")));
    EXPECT_EQ(h.toasts.back(),
              (testing::InsertionCenterHarness::Toast{
                  ToastStyle::error, QStringLiteral("Capture des visuels arrêtée : %1.").arg(reason)}));
    EXPECT_TRUE(messages().contains(QStringLiteral("P5 : %1 (service bloqué)").arg(timeout().description())));
}

TEST_F(CaptureRunTest, ServiceFailuresAndStopsEndTheRun) {
    const struct {
        const char* name;
        std::function<void(ScriptedSteps&)> setUp;
        int plugins;
        QString message;
        // Also the expected number of results: a plug-in gets a result when it is counted.
        int processed;
    } cases[] = {
        {"a stop right after a first time-out",
         [](ScriptedSteps& s) {
             // P1's time-out is still undecided when P2 brings the stop, so it counts neither as
             // processed nor as failed and leaves no result.
             s.outcomes[QStringLiteral("P1")] = {timeout()};
             s.outcomes[QStringLiteral("P2")] = {Cancel{}};
         },
         3, QStringLiteral("Arrêté : 0 capturé, 0 échec."), 0},
        {"a recovery that fails",
         [](ScriptedSteps& s) {
             // With no recovery both time-outs become failures. P3 and P4 are never attempted and
             // are reported as 2 not handled.
             s.outcomes[QStringLiteral("P1")] = {timeout()};
             s.outcomes[QStringLiteral("P2")] = {timeout()};
             s.recoverAnswer = false;
         },
         4,
         QStringLiteral("Arrêté (service d'hébergement hors processus toujours bloqué après relance) : 0 capturé, 2 "
                        "échecs, 2 non traités."),
         2},
        {"a recycle that fails with retries queued",
         [](ScriptedSteps& s) {
             // P1 succeeds and P2 waits for a retry. The recycle before the retries fails, so P2
             // is settled as a failure without a second attempt, which makes 2 processed.
             s.outcomes[QStringLiteral("P2")] = {CaptureError(Case::blankCapture)};
             s.recycleAnswer = false;
         },
         2,
         QStringLiteral("Arrêté (service d'hébergement hors processus ne répond plus après recyclage) : 1 capturé, 1 "
                        "échec."),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each row, so scripts, marks and journal don't carry over. TestBody()
        // is pure virtual in the GoogleTest base class and needs an empty override before the type
        // can be created by hand. This works because the fixture does its preparation in the
        // constructor and has no SetUp().
        struct Row : CaptureRunTest {
            void TestBody() override {}
        } t;
        c.setUp(t.steps);
        t.run(units(c.plugins));
        EXPECT_EQ(t.service.lastMessage(), c.message);
        EXPECT_EQ(t.service.processed(), c.processed);
        EXPECT_EQ(t.service.results().size(), c.processed);
    }
}

TEST_F(CaptureRunTest, TheServiceIsRecycledByCountOrMemoryAndItsStateLoggedEveryFifty) {
    run(units(150));
    // The count starts again at a recycle: after the one at 100, the 50 units that remain are too
    // few for another.
    EXPECT_EQ(steps.recycles,
              (QList<std::pair<QString, int>>{{QStringLiteral("100 plugins depuis le dernier recyclage"), 1}}));
    EXPECT_EQ(messages().count(QStringLiteral("Après 50 plugins : état")), 1);
    for (int n : {50, 100, 150}) {
        const qsizetype progress = lineOf(QStringLiteral("Après %1 plugins : état").arg(n));
        // The state line comes just before the result of the plug-in that completes the fifty:
        // "Après 50 plugins" stands directly above P50's line.
        EXPECT_EQ(lineOf(QStringLiteral("Visuel capturé : P%1 — ").arg(n) + captured), progress + 1) << n;
    }
    EXPECT_EQ(service.lastMessage(), QStringLiteral("Terminé : 150 capturés, 0 échec."));

    // Above the memory threshold, a recycle waits for 10 plug-ins since the last one.
    for (int count : {10, 11}) {
        struct Row : CaptureRunTest {
            void TestBody() override {}
        } t;
        // Lies above the threshold from the start, so only the number of plug-ins since the last
        // recycle can hold the recycle back. Ten units end without one and an eleventh brings
        // exactly one, with no unit lost or captured twice.
        t.steps.bytes = 3'000'000'000;
        t.run(units(count));
        ASSERT_EQ(t.steps.recycles.size(), count == 10 ? 0 : 1) << count;
        if (count == 11) {
            EXPECT_TRUE(t.steps.recycles[0].first.startsWith(QStringLiteral("mémoire du service ")));
            EXPECT_EQ(t.steps.captures.size(), 11);
        }
    }
}

TEST_F(CaptureRunTest, ARunInsideTheDAWOnlySetsTheSharedState) {
    // An ordinary run first, so there is a result for beginDAWRun() to clear. The signals are
    // connected afterwards and record nothing of it.
    run(units(1));
    QStringList changes;
    QObject::connect(&service, &Service::modeChanged, [&] { changes.append(QStringLiteral("mode")); });
    QObject::connect(&service, &Service::isRunningChanged,
                     [&] { changes.append(service.mode() == Service::Mode::daw ? "running in daw" : "running"); });
    QObject::connect(&service, &Service::currentNameChanged, [&] { changes.append(QStringLiteral("name")); });
    QObject::connect(&service, &Service::countersChanged, [&] { changes.append(QStringLiteral("counter")); });

    service.beginDAWRun(3);
    // The mode has to change before the running flag, or a listener to isRunningChanged would
    // still read the previous mode.
    EXPECT_EQ(changes.mid(0, 2), (QStringList{"mode", "running in daw"}));
    EXPECT_TRUE(service.results().isEmpty());
    // The DAW capture supplies its own task; the service only holds it until endRun().
    const CaptureTask task;
    service.setTask(task);
    service.setCurrentName(QStringLiteral("EQ"));
    service.setCurrentName(QStringLiteral("EQ"));
    changes.clear();
    service.addCounts(0, 0, 1);
    // Three signals are sent although two of the amounts are 0, so a listener must not take a
    // signal as proof that a value changed.
    EXPECT_EQ(changes, (QStringList{"counter", "counter", "counter"}));
    service.appendResult(QStringLiteral("EQ"), true, QStringLiteral("ok"));

    // Meanwhile the insertion centre refuses to drive the DAW.
    h.center.insert(PluginFixture::au("Glow", "Acme"));
    EXPECT_EQ(h.toasts.back(), (testing::InsertionCenterHarness::Toast{
                                   ToastStyle::warning,
                                   QStringLiteral("Une capture est en cours dans Logic Pro : insertion impossible.")}));

    // Ends the shared state but keeps the counter and the result, so they can still be shown after
    // the run.
    service.endRun(QStringLiteral("Capture terminée."));
    EXPECT_FALSE(service.isRunning());
    EXPECT_FALSE(service.task());
    EXPECT_EQ(service.processed(), 1);
    EXPECT_EQ(service.results().size(), 1);
    EXPECT_EQ(service.lastMessage(), QStringLiteral("Capture terminée."));
    // Only toasts after this point are checked, because the refusal from the running capture is
    // still in the list. The insertion must first be played to its end by finish(); it may show
    // other toasts, just not that one.
    const qsizetype toasts = h.toasts.size();
    h.center.insert(PluginFixture::au("Glow", "Acme"));
    ASSERT_TRUE(h.finish());
    for (qsizetype i = toasts; i < h.toasts.size(); ++i)
        EXPECT_NE(h.toasts[i].message,
                  QStringLiteral("Une capture est en cours dans Logic Pro : insertion impossible."));
}

} // namespace
} // namespace orvane
