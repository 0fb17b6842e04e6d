// The installation, the language detection and the edition's driver against the simulated Logic
// program, run as a child process in a home of its own whose preference file asks for French.

#include "LogicOrvane/LogicDAWDriver.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicLanguageDetection.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/services/ToastController.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/LinuxWorkspace.h"
#include "platform/SharedInstance.h"
#include "platform/Worker.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/OneProcessWorkspace.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/platform/WaitFor.h"
#include "tests/sim/RuntimeFolder.h"
#include "tests/support/core/LibraryServices.h"
#include "tests/support/core/NoScreens.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;

namespace {

// The program started in a home whose preference file asks for French, ended by SIGTERM.
class SimulatedLogicProgram : public ::testing::Test {
protected:
    // The order matters: the preference file is written before the process starts, so the program
    // finds it on launch, and the workspace is built only once there is a process to watch. A
    // failed assertion here skips the test body, but TearDown still runs, possibly with a program
    // that never started.
    void SetUp() override {
        paths.home = home.path();
        paths.systemRoot = home.filePath("root");
        const QString preferences = paths.inHome("Library/Preferences/com.apple.logic10.plist");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(preferences).path()));
        // The write returns an optional that is empty on success, hence the inverted assertion on
        // has_value.
        ASSERT_FALSE(
            AtomicFile::write(preferences, BundleFixture::propertyList({{"AppleLanguages", QVariantList{"fr-FR"}}},
                                                                       BundleFixture::Format::binary))
                .has_value());
        // Starting from the system environment keeps everything the child needs to run. Only HOME
        // changes, which points it at the preference file just written instead of the user's own.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        logic.setProcessEnvironment(environment);
        logic.start(QStringLiteral(ORVANE_SIM_LOGIC_BUNDLE "/Contents/MacOS/Logic Pro"), {});
        ASSERT_TRUE(logic.waitForStarted(testPatienceMs));
        pid = logic.processId();
        // The program's first output is taken as the sign that it is up. A process that has merely
        // started may not have reached that point.
        ASSERT_TRUE(logic.waitForReadyRead(testPatienceMs));
        machine = std::make_unique<LinuxWorkspace>(paths);
        workspace = std::make_unique<OneProcessWorkspace>(*machine);
        workspace->setProcess(pid);
        // The workspace may see the process a little after it starts, so the lookup is polled.
        // Without this wait, the first lookups in a test could find no running application.
        ASSERT_TRUE(waitFor([&] { return LogicApp::runningApplication(*workspace) != nullptr; }));
    }
    // Runs even when SetUp stopped at a failed assertion. The early return covers a program that
    // failed to start: pid is then still 0, and kill on 0 would signal the whole process group of
    // the test.
    void TearDown() override {
        if (logic.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(pid), SIGTERM);
        // Waiting also reaps the child, so it has left before its home folder is removed and
        // before the next test starts another one.
        EXPECT_TRUE(logic.waitForFinished(testPatienceMs));
    }

    // Fields are destroyed in reverse order, so the runtime folder and the home, declared first,
    // outlast the process that uses them.
    sim::RuntimeFolder runtime;
    QTemporaryDir home;
    AppPaths paths;
    QProcess logic;
    // Kept apart from the QProcess, whose processId goes back to 0 once the program has ended.
    qint64 pid = 0;
    // The workspace below is built on this object, so it is declared first and destroyed last.
    std::unique_ptr<LinuxWorkspace> machine;
    // Other simulated Logic programs may run on the machine at the same time.
    std::unique_ptr<OneProcessWorkspace> workspace;
};

TEST_F(SimulatedLogicProgram, IsTheRunningInstallationInFrenchAndTheEditionsDriverReadsIt) {
    // The workspace is narrowed to the child's pid, so the preferred installation has to be the
    // bundle the child was launched from, and it counts as running.
    const auto installation = LogicApp::preferredInstallation(*workspace);
    ASSERT_TRUE(installation);
    EXPECT_TRUE(installation->isRunning);
    EXPECT_EQ(installation->version, "11.1");
    EXPECT_EQ(installation->bundleIdentifier, "com.apple.logic10");
    EXPECT_EQ(LogicApp::installationSummary(*workspace),
              "Logic Pro 11.1 (build 6140) — com.apple.logic10 — " + installation->url + " (ouvert)");

    // The program reads the same preference: its project window speaks French.
    ax::Accessibility accessibility;
    std::optional<ax::Value> window;
    // The title is reached in two steps: the application element made from the pid gives its main
    // window, and that window gives its title. Each call reports an error code and fills the
    // optional passed last, so both are checked before use.
    ASSERT_EQ(accessibility.copyAttributeValue(accessibility.createApplication(qint32(pid)), "AXMainWindow", window),
              ax::Error::Success);
    std::optional<ax::Value> title;
    ASSERT_EQ(accessibility.copyAttributeValue(*window->asElement(), "AXTitle", title), ax::Error::Success);
    ASSERT_TRUE(title && title->asString());
    // With nullopt as the first argument, the summary carries two pieces of evidence, the
    // preference and the window title. The driver's own summary, further down, also has the menu.
    const auto detection = LogicLanguageDetection::detect(std::nullopt, *title->asString(), *workspace, paths);
    EXPECT_EQ(detection.language, LogicLanguage::fr);
    // The summary replaces the project name by an ellipsis: "Démo - Pistes" is shown as "… -
    // Pistes", and the ending is what points to French.
    EXPECT_EQ(detection.summary, "fr — réglage : fr (langues préférées : fr-FR) ; fenêtre « … - Pistes » → fr");

    // The edition's driver on the same program: its built-in plug-ins, its language read from
    // Logic's interface, and its diagnostic with the main window's tree.
    FakeUserDefaults defaults;
    VirtualClock clock;
    ManualMainQueue queue(clock);
    ScriptedPrompter prompter;
    // The services are local variables declared before the driver, so they are destroyed after it.
    const LogicDAWDriver driver({defaults, queue, clock, *workspace, paths, prompter});
    EXPECT_EQ(driver.runningApplication()->processIdentifier(), pid);
    const auto loaded = driver.nativeCatalog()->loadPlugins();
    EXPECT_EQ(loaded.plugins.size(), 107);
    for (const AudioPlugin& plugin : loaded.plugins)
        EXPECT_EQ(plugin.manufacturer, "Logic Pro");
    // Loading yields journal lines along with the plug-ins. Here there is exactly one, naming the
    // copy of Logic in use with the same wording as installationSummary.
    ASSERT_EQ(loaded.lines.size(), 1);
    EXPECT_EQ(loaded.lines[0].message, "Logic utilisé : " + LogicApp::installationSummary(*workspace));

    // This time the menu title, the preference and the window title all lead to fr. The text is
    // then handed to diagnosticHeaderLines, which puts it in the third line.
    const QString language = driver.languageSummary(pid, true);
    EXPECT_EQ(language, "fr — réglage : fr (langues préférées : fr-FR) ; menu « Édition » → fr ; fenêtre « … - "
                        "Pistes » → fr");
    const QStringList header = driver.diagnosticHeaderLines(language);
    ASSERT_EQ(header.size(), 3);
    EXPECT_EQ(header[2], "Langue de Logic : " + language);
    const QString dump = driver.diagnosticReport(pid);
    // The tree begins with the window itself at the margin, its children are indented by two
    // spaces, and the last line closes with the element count. The start of the dump is printed on
    // failure because the whole tree would be too long.
    EXPECT_TRUE(dump.startsWith("AXWindow (AXStandardWindow) title=\"Démo - Pistes\"")) << dump.left(200).toStdString();
    EXPECT_TRUE(dump.contains("\n  AXToolbar desc=\"Barre de commandes\""));
    EXPECT_TRUE(dump.endsWith(" éléments —"));
}

// The core's library scan, journal and diagnostic export with the edition's driver: the built-in
// plug-ins under Logic Pro, the copy in use in the journal, the exported tree of Logic's window.
TEST_F(SimulatedLogicProgram, TheLibraryListsLogicsBuiltInPluginsAndTheDiagnosticShowsItsTree) {
    orvane::testing::LibraryServices services;
    // Shared ownership lets the configuration scope below hold the same driver as the test.
    const auto driver = std::make_shared<LogicDAWDriver>(
        LogicServices{services.storeDefaults, services.queue, services.clock, *workspace, paths, services.prompter});
    Orvane::ConfigurationScope configuration(QStringLiteral("LogicOrvane"), driver);
    orvane::testing::NoScreens screens;
    ToastController toasts{services.queue, services.clock, screens};
    PluginLibrary::Collaborators with = services.collaborators();
    // The Audio Unit scan is replaced by an empty one, so the plug-ins of the machine running the
    // test cannot add to the 107 expected from the driver.
    with.scanAudioUnits = [] { return std::vector<AudioPlugin>{}; };
    with.toasts = &toasts;
    PluginLibrary library(with);
    bool scanned = false;
    // The scan reports through its callback. The manual queue has to be run for the work posted to
    // it to proceed, so runUntil turns it until the flag is set.
    library.scan([&] { scanned = true; });
    ASSERT_TRUE(services.queue.runUntil([&] { return scanned; }));

    const QList<AudioPlugin> plugins = library.plugins();
    EXPECT_EQ(plugins.size(), 107);
    for (const AudioPlugin& plugin : plugins) {
        EXPECT_EQ(plugin.manufacturer, "Logic Pro");
        // The prefix separates the keys of built-in plug-ins from those of other formats.
        EXPECT_TRUE(plugin.componentKey().startsWith("logic-")) << plugin.componentKey().toStdString();
    }
    QStringList journal;
    for (const InsertionLogEntry& entry : services.journal.entries())
        journal << entry.message;
    EXPECT_TRUE(journal.contains("Logic utilisé : Logic Pro 11.1 (build 6140) — com.apple.logic10 — " +
                                 LogicApp::preferredInstallation(*workspace)->url + " (ouvert)"))
        << journal.join("\n").toStdString();

    // The diagnostic export: the three header lines, then the tree of Logic's main window.
    paths.desktop = home.filePath("Desktop");
    // The desktop is placed inside the temporary home, so the export leaves nothing on the real
    // one and the folder starts out empty. The path is set before the scope makes paths the shared
    // instance, so the export sees it.
    ASSERT_TRUE(QDir().mkpath(paths.desktop));
    SharedInstance<AppPaths>::Scope pathsScope(paths);
    services.journal.exportDiagnostic();
    // The folder is listed afresh at each call, which lets the wait below notice the file when it
    // appears.
    const auto exported = [&] { return QDir(paths.desktop).entryList(QDir::Files); };
    ASSERT_TRUE(services.queue.runUntil([&] { return !exported().isEmpty(); }, std::chrono::seconds(30)));
    ASSERT_EQ(exported().size(), 1);
    EXPECT_TRUE(exported()[0].startsWith("LogicOrvane-diagnostic-AX")) << exported()[0].toStdString();
    QFile file(QDir(paths.desktop).filePath(exported()[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    // The last expected text starts with a line break: the window has to open a line of its own
    // after the header, not just be mentioned somewhere in it.
    for (const QString& line :
         {"Logic Pro : " + LogicApp::installationSummary(*workspace),
          QStringLiteral("Identifiants de Logic cherchés : « com.apple.logic10 », « com.apple.mobilelogic »"),
          QStringLiteral("Langue de Logic : fr — réglage : fr (langues préférées : fr-FR) ; menu « Édition » → fr ; "
                         "fenêtre « … - Pistes » → fr"),
          QStringLiteral("\nAXWindow (AXStandardWindow) title=\"Démo - Pistes\"")})
        EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\n" << report.left(1500).toStdString();
    // Background work must be over before the scopes, the library and the services leave the
    // function, since a worker could still be using them.
    Worker::waitForAll();
}

} // namespace
