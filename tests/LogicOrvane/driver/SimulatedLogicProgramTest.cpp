// The installation, the language detection and the edition's driver against the simulated Logic
// program, run as a child process in a home of its own whose preference file asks for French.

#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicDAWDriver.h"
#include "LogicOrvane/driver/LogicLanguageDetection.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/LinuxWorkspace.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/platform/WaitFor.h"
#include "tests/sim/RuntimeFolder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;

namespace {

// The machine's workspace, narrowed to the one process this test started: other simulated
// Logic programs may run on the machine at the same time.
class OwnProcessWorkspace : public LinuxWorkspace {
public:
    OwnProcessWorkspace(const AppPaths& paths, qint64 pid) : LinuxWorkspace(paths), pid_(pid) {}
    using LinuxWorkspace::runningApplications;
    Applications runningApplications() const override {
        Applications own;
        for (const auto& application : LinuxWorkspace::runningApplications()) {
            if (application->processIdentifier() == pid_)
                own.push_back(application);
        }
        return own;
    }

private:
    qint64 pid_;
};

TEST(SimulatedLogicProgram, IsTheRunningInstallationInFrenchAndTheEditionsDriverReadsIt) {
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    AppPaths paths;
    paths.home = home.path();
    paths.systemRoot = home.filePath("root");
    const QString preferences = paths.inHome("Library/Preferences/com.apple.logic10.plist");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(preferences).path()));
    ASSERT_FALSE(AtomicFile::write(preferences, BundleFixture::propertyList({{"AppleLanguages", QVariantList{"fr-FR"}}},
                                                                            BundleFixture::Format::binary))
                     .has_value());

    QProcess logic;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    logic.setProcessEnvironment(environment);
    logic.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"), {});
    ASSERT_TRUE(logic.waitForStarted(5000));
    const qint64 pid = logic.processId();
    ASSERT_TRUE(logic.waitForReadyRead(10000));

    OwnProcessWorkspace workspace(paths, pid);
    ASSERT_TRUE(waitFor([&] { return LogicApp::runningApplication(workspace) != nullptr; }));
    const auto installation = LogicApp::preferredInstallation(workspace);
    ASSERT_TRUE(installation);
    EXPECT_TRUE(installation->isRunning);
    EXPECT_EQ(installation->version, "11.1");
    EXPECT_EQ(installation->bundleIdentifier, "com.apple.logic10");
    EXPECT_EQ(LogicApp::installationSummary(workspace),
              "Logic Pro 11.1 (build 6140) — com.apple.logic10 — " + installation->url + " (ouvert)");

    // The program reads the same preference: its project window speaks French.
    ax::Accessibility accessibility;
    std::optional<ax::Value> window;
    ASSERT_EQ(accessibility.copyAttributeValue(accessibility.createApplication(qint32(pid)), "AXMainWindow", window),
              ax::Error::Success);
    std::optional<ax::Value> title;
    ASSERT_EQ(accessibility.copyAttributeValue(*window->asElement(), "AXTitle", title), ax::Error::Success);
    ASSERT_TRUE(title && title->asString());
    const auto detection = LogicLanguageDetection::detect(std::nullopt, *title->asString(), workspace, paths);
    EXPECT_EQ(detection.language, LogicLanguage::fr);
    EXPECT_EQ(detection.summary, "fr — réglage : fr (langues préférées : fr-FR) ; fenêtre « … - Pistes » → fr");

    // The edition's driver on the same program: its built-in plug-ins, its language read from
    // Logic's interface, and its diagnostic with the main window's tree.
    FakeUserDefaults defaults;
    VirtualClock clock;
    ManualMainQueue queue(clock);
    ScriptedPrompter prompter;
    const LogicDAWDriver driver({defaults, queue, clock, workspace, paths, prompter});
    EXPECT_EQ(driver.runningApplication()->processIdentifier(), pid);
    const auto loaded = driver.nativeCatalog()->loadPlugins();
    EXPECT_EQ(loaded.plugins.size(), 107);
    for (const AudioPlugin& plugin : loaded.plugins)
        EXPECT_EQ(plugin.manufacturer, "Logic Pro");
    ASSERT_EQ(loaded.lines.size(), 1);
    EXPECT_EQ(loaded.lines[0].message, "Logic utilisé : " + LogicApp::installationSummary(workspace));

    const QString language = driver.languageSummary(pid, true);
    EXPECT_EQ(language, "fr — réglage : fr (langues préférées : fr-FR) ; menu « Édition » → fr ; fenêtre « … - "
                        "Pistes » → fr");
    const QStringList header = driver.diagnosticHeaderLines(language);
    ASSERT_EQ(header.size(), 3);
    EXPECT_EQ(header[2], "Langue de Logic : " + language);
    const QString dump = driver.diagnosticReport(pid);
    EXPECT_TRUE(dump.startsWith("AXWindow (AXStandardWindow) title=\"Démo - Pistes\"")) << dump.left(200).toStdString();
    EXPECT_TRUE(dump.contains("\n  AXToolbar desc=\"Barre de commandes\""));
    EXPECT_TRUE(dump.endsWith(" éléments —"));

    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(logic.waitForFinished(10000));
}

} // namespace
