#include "tests/OrvaneHub/HubFixture.h"

#include "platform/LinuxWorkspace.h"
#include "platform/fakes/FolderWorkspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <optional>

using namespace orvane;
using namespace orvane::hub;
using namespace orvane::hub::testing;
using namespace std::chrono_literals;

namespace {

// Real processes in real bundles: the Linux workspace sees the DAW start and quit, and the Hub
// starts and then asks the edition to quit. The Hub sees only the processes of the test's own
// bundles, never a DAW or an edition another test or program runs. Its own waits run on virtual time.
class HubProcessTest : public HubFixture {
protected:
    void SetUp() override {
        daw = bundle("Ableton Live 12 Suite", "com.ableton.live", "Live");
        edition = bundle("AbletonOrvane", "org.orvane.AbletonOrvane", "AbletonOrvane");
    }
    void TearDown() override {
        for (const auto& application : own.runningApplications("org.orvane.AbletonOrvane"))
            ::kill(pid_t(application->processIdentifier()), SIGKILL);
        if (live.state() != QProcess::NotRunning) {
            live.kill();
            live.waitForFinished();
        }
    }

    QString bundle(const QString& name, const QString& identifier, const QString& executable) {
        const QString path = applications() + "/" + name + ".app";
        QVariantMap info = platform::BundleFixture::info(identifier, "1.0");
        info.insert("CFBundleExecutable", executable);
        EXPECT_TRUE(platform::BundleFixture::write(path, info));
        EXPECT_TRUE(QFile::copy(ORVANE_STUBBORN_PROCESS, path + "/Contents/MacOS/" + executable));
        return path + "/Contents/MacOS/" + executable;
    }

    HubModel& hub() {
        if (!model_) {
            model_ = std::make_unique<HubModel>(HubModel::Collaborators{defaults, own, notifications, clock, queue,
                                                                        prompter, loginItems, loginRecords, paths,
                                                                        system, mainBundle});
            // Every message, since a later one replaces it.
            QObject::connect(model_.get(), &HubModel::messageChanged, [this] {
                if (model_->message())
                    posted.append(model_->message()->text);
            });
        }
        return *model_;
    }

    // Runs both the Qt events (the workspace's polling) and the Hub's queue until `done` holds; the
    // bound is only there to end a test that fails.
    bool pump(const std::function<bool()>& done) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done()) {
            if (elapsed.elapsed() > 60000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            queue.runPending();
            QThread::msleep(10);
        }
        return true;
    }
    std::optional<qint64> editionPid() {
        const auto running = own.runningApplications("org.orvane.AbletonOrvane");
        return running.empty() ? std::nullopt : std::optional(running.front()->processIdentifier());
    }
    bool editionRuns() { return editionPid().has_value(); }
    // Whether the process ignores SIGTERM yet: the edition's stand-in does so only once its start has
    // got that far, and a quit request sent before would end it.
    static bool ignoresTermination(qint64 pid) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
            if (line.startsWith("SigIgn:"))
                return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1));
        return false;
    }

    platform::LinuxWorkspace linux{paths, 100ms};
    platform::FolderWorkspace own{linux, dir.path()};
    QProcess live;
    QStringList posted;
    QString daw;
    QString edition;

private:
    std::unique_ptr<HubModel> model_;
};

TEST_F(HubProcessTest, TheEditionFollowsItsDAW) {
    defaults.set("autoMode", true);
    defaults.set("dawQuitAction", "quit");
    hub();
    live.start(daw, {});
    ASSERT_TRUE(live.waitForStarted());
    ASSERT_TRUE(pump([&] { return editionRuns(); }));
    const QString launched = "Mode automatique : Ableton Live s'est ouvert, AbletonOrvane 1.0 lancée.";
    ASSERT_TRUE(pump([&] { return posted.contains(launched); }));

    live.terminate();
    ASSERT_TRUE(live.waitForFinished(60000));
    ASSERT_TRUE(pump([&] { return !editionRuns(); }));
    EXPECT_TRUE(posted.contains("Ableton Live s'est fermé : fermeture d'AbletonOrvane demandée."));
}

TEST_F(HubProcessTest, AnEditionThatIgnoresTheRequestIsWarnedAboutAndNeverForced) {
    QFile(edition + ".ignore-term").open(QIODevice::WriteOnly);
    defaults.set("autoMode", true);
    defaults.set("dawQuitAction", "quit");
    hub();
    live.start(daw, {});
    ASSERT_TRUE(live.waitForStarted());
    ASSERT_TRUE(pump([&] { return editionRuns() && ignoresTermination(*editionPid()); }));
    live.terminate();
    ASSERT_TRUE(live.waitForFinished(60000));
    ASSERT_TRUE(
        pump([&] { return hub().message() && hub().message()->text.contains("fermeture d'AbletonOrvane demandée"); }));
    queue.advance(5s);
    EXPECT_EQ(hub().message()->text, "AbletonOrvane ne s'est pas fermée : elle attend peut-être une réponse de votre "
                                     "part. Le Hub ne force jamais la fermeture.");
    EXPECT_TRUE(editionRuns());
}

} // namespace
