// An insertion run as the insertion centre runs it: on a worker thread, with the real Qt main
// queue, the new-track question answered on the main thread while the session waits for it.

#include "LogicOrvane/driver/LogicAlerts.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/QtMainQueue.h"
#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicSelectionFixture;
using orvane::sim::logic::LogicProject;

namespace {

class LogicInsertionThreadsTest : public ::testing::Test, protected LogicSelectionFixture {};

TEST_F(LogicInsertionThreadsTest, TheNewTrackQuestionIsAnsweredOnTheMainThreadWhileTheWorkerWaits) {
    LogicProject project = LogicProject::demo();
    // The alert title expected below names this track « Voix » and says it has no Instrument slot,
    // so inserting an instrument here has to raise the new-track question.
    project.selected = 2;
    startWith(project);
    platform::QtMainQueue mainQueue;
    // Guards lines, because the session may log from the worker as well as from the main thread
    // and a QStringList takes no concurrent appends.
    std::mutex journalLock;
    QStringList lines;
    LogicProDriver session(
        pid,
        [&](LogLevel level, const QString& text) {
            std::lock_guard lock(journalLock);
            lines << level.rawValue() + ": " + text;
        },
        LogicServices{defaults, mainQueue, clock, workspace, paths, prompter, synth});

    // Written by the worker, read by the main thread in the wait loop and in the alert handler,
    // hence atomic.
    std::atomic<bool> done{false};
    std::atomic<bool> workerWaiting{false};
    QThread* askedOn = nullptr;
    prompter.onAlert = [&](const platform::AlertRequest& request) {
        askedOn = QThread::currentThread();
        // The worker is blocked in the question until it is answered here.
        workerWaiting = !done;
        EXPECT_TRUE(request.title.startsWith("La piste « Voix » n'a pas de slot Instrument"));
        // Answer 0 leads to the new track named in the result text. The last check shows that this
        // answer leaves no always-create setting behind.
        return platform::AlertResponse{0, false, {}};
    };
    QString text;
    std::thread worker([&] {
        InsertionRequest request("Retro Synth", "Apple", PluginType::instrument, "aumu:rtro:appl");
        request.isNative = true;
        text = session.insert(request);
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    // Joining straight away would deadlock: the question is delivered through the main event loop,
    // which has to keep turning while the worker is blocked. The loop stops at done or after 30
    // seconds.
    while (!done && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();

    // askedOn and text are plain variables; join() has ordered the worker's writes before these
    // reads.
    EXPECT_EQ(askedOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(workerWaiting);
    EXPECT_EQ(text.toStdString(), "« Retro Synth » inséré (Instrument) en 1.10 s. (nouvelle piste « Inst 8 »)");
    // Looks up the selected track again instead of track 2, which shows that the insertion moved
    // the selection to the track it created.
    EXPECT_EQ(logic->project().track(logic->project().selected)->strip.instrument, "Retro Synth");
    EXPECT_FALSE(defaults.contains(LogicAlerts::alwaysCreateSetting()));
}

} // namespace
