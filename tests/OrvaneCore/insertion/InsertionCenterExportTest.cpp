/*
 * Exports texts, the insertion journal and the DAW's diagnostic to a Desktop that lies in a
 * temporary folder, then reads the files back and checks how the outcome is reported. A successful
 * export ends in a journal line, a toast and the last-export address; a failed one changes the
 * status instead, unless an operation is running. When the folder refuses the write, a scripted
 * save panel supplies another place. A text export is over when its call returns, whereas the
 * journal and the diagnostic finish later through the main queue, so their tests wait for a number
 * of journal entries before reading the file.
 */
#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/InsertionLogContent.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "OrvaneCore/services/DesktopExport.h"
#include "OrvaneCore/services/ToastController.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/Worker.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/RefusedFolder.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/NoScreens.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <atomic>

using namespace orvane;
using namespace orvane::platform;
using Status = InsertionCenter::Status;
using Style = ToastController::Style;

namespace {

// Matches the time set on the virtual clock in SetUp with the seconds left out, so exports of the
// same minute compete for the same file name.
const QString stamp = "2025-03-14-09h05";

struct Toast {
    Style style;
    QString message;
    bool operator==(const Toast&) const = default;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of Toast.
// It is used when a comparison fails, to print the style's number and the text.
void PrintTo(const Toast& toast, std::ostream* out) {
    *out << int(toast.style) << " " << toast.message.toStdString();
}

// A file that cannot be opened gives a marker text instead of an empty one, so a missing file is
// not mistaken for an empty export.
QString contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<absent>");
}

class InsertionCenterExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Nobody may need to reach into the folder while the Desktop refuses root.
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther | QFile::ReadOther);
        // The paths only name the Desktop; the folder itself has to exist before the first export.
        // A test that wants a broken Desktop removes it again.
        ASSERT_TRUE(QDir().mkpath(paths.desktop));
        clock.setDate(QDateTime(QDate(2025, 3, 14), QTime(9, 5, 27), QTimeZone("Europe/Paris")));
        bundle.bundle.info = {{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "77"}};
        system.name = "Debian GNU/Linux 12 (bookworm)";
        // Hiding a toast empties the message, which is left out here, so the list holds just the
        // texts that were shown.
        QObject::connect(&toasts.model(), &ToastModel::messageChanged, [this] {
            if (!toasts.model().message().isEmpty())
                shownToasts.push_back({toasts.model().style(), toasts.model().message()});
        });
        QObject::connect(&center, &InsertionCenter::lastExportChanged, [this] { ++lastExportChanges; });
    }

    // Members are destroyed after this, so work still running on other threads must end first or
    // it would use objects that are gone.
    void TearDown() override { Worker::waitForAll(); }

    QString desktopFile(const QString& name) const { return paths.desktop + "/" + name; }
    // Hidden files are listed too, so a temporary file left behind by an export would make the
    // comparison fail.
    QStringList desktopFiles() const { return QDir(paths.desktop).entryList(QDir::Files | QDir::Hidden); }
    // Puts the level in front of the text, as in "error …", so one comparison covers both.
    QStringList messages() const {
        QStringList all;
        for (const InsertionLogEntry& entry : center.entries())
            all << entry.level.rawValue() + " " + entry.message;
        return all;
    }
    // Calls the same header code as the export, with the clock's date. The tests therefore check
    // which title and language go into the file and where the header stands, not the wording of
    // the header.
    QString headerOf(const QString& title, const QString& language = "fr") {
        return DesktopExport::header(title, language, clock.date());
    }
    // The next toast is recorded even when it repeats the last one.
    void clearToasts() {
        toasts.model().setMessage({});
        shownToasts.clear();
    }
    // Waits for at least this many entries. A failed ASSERT returns from this helper alone, so the
    // calling test carries on to its own checks after the failure is recorded.
    void waitForEntries(std::size_t count) {
        ASSERT_TRUE(queue.runUntil([&] { return center.entries().size() >= count; }));
    }

    // The order of the members is the order of construction: each object comes after those it is
    // built from, and each scope right after the object it makes available, so that it is undone
    // before that object is destroyed.
    QTemporaryDir dir;
    AppPaths paths{dir.filePath("home"), dir.filePath("home/Desktop"), "/", dir.filePath("home")};
    SharedInstance<AppPaths>::Scope pathsScope{paths};
    MainBundle bundle;
    SharedInstance<MainBundle>::Scope bundleScope{bundle};
    FakeSystemInfo system;
    SharedInstance<SystemInfo>::Scope systemScope{system};
    ScriptedPrompter prompter;
    SharedInstance<Prompter>::Scope prompterScope{prompter};
    VirtualClock clock;
    ManualMainQueue queue{clock};
    orvane::testing::NoScreens screens;
    ToastController toasts{queue, clock, screens};
    FakeWorkspace workspace;
    ax::Accessibility accessibility;
    AccessibilityPermission permission{accessibility, workspace, prompter, system, queue};
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    // The name given here is the one the journal's file name and title begin with, and also the
    // diagnostic's when the driver supplies no base name.
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    FakeUserDefaults defaults;
    PluginFormatPreference formats{defaults};
    PluginVariantStore variants{defaults, formats};
    PluginTypeOverrideStore typeOverrides{defaults, prompter};
    DAWWarningCenter warnings{queue, prompter, {}};
    // Built late because it takes most of the objects above it by reference or address.
    InsertionCenter center{queue, clock, variants, typeOverrides, permission, warnings, &toasts};
    std::vector<Toast> shownToasts;
    int lastExportChanges = 0;
};

TEST_F(InsertionCenterExportTest, AReportGoesToTheDesktopUnderADatedNameThatNeverRepeats) {
    const QString base = "Rapport-" + stamp;
    // Three exports within one minute: the first takes the plain name, the next two get -2 and -3,
    // and no earlier file is overwritten.
    for (const QString& name : {base + ".txt", base + "-2.txt", base + "-3.txt"}) {
        center.exportText(QString::fromUtf8("corps — é\n"), "Rapport", "Rapport du test");

        const QString message = QString::fromUtf8("Rapport du test exporté sur le Bureau : ") + name;
        EXPECT_EQ(contents(desktopFile(name)), QString::fromUtf8("corps — é\n"));
        EXPECT_EQ(center.lastExport(), QUrl::fromLocalFile(desktopFile(name)));
        // The journal line names what was exported; the banner goes by the file's name.
        EXPECT_EQ(InsertionLogContent::exportMessage(*center.lastExport()),
                  QString::fromUtf8("Journal exporté sur le Bureau : ") + name);
        EXPECT_EQ(messages().last(), "success " + message);
        EXPECT_EQ(shownToasts.back(), (Toast{Style::success, message}));
    }
    // The list is sorted by name, and a hyphen sorts before a full stop, which puts the plain name
    // last.
    EXPECT_EQ(desktopFiles(), QStringList({base + "-2.txt", base + "-3.txt", base + ".txt"}));
    EXPECT_EQ(center.status(), Status::idle());
    EXPECT_EQ(lastExportChanges, 3);

    center.clearLastExport();
    center.clearLastExport();
    EXPECT_EQ(center.lastExport(), std::nullopt);
    // Three exports and one clearing make four changes. The second clearing finds nothing to clear
    // and must not notify.
    EXPECT_EQ(lastExportChanges, 4);
}

TEST_F(InsertionCenterExportTest, AWriteErrorOtherThanARefusalFailsWithoutASavePanel) {
    ASSERT_TRUE(QDir(paths.desktop).removeRecursively());
    // A plain file now stands where the folder should be, so the write fails for a reason other
    // than missing rights, and no save panel may open.
    QFile notAFolder(paths.desktop);
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // Stands for an earlier export, which must survive the failure below.
    center.setLastExport(QUrl::fromLocalFile("/avant.txt"));

    center.exportText("corps", "Rapport", "Rapport");

    const QString message =
        QString::fromUtf8("Échec de l'export : Le fichier « Rapport-%1.txt » n'a pas pu être enregistré : le dossier "
                          "« Desktop » est introuvable.")
            .arg(stamp);
    EXPECT_EQ(messages(), QStringList{"error " + message});
    EXPECT_EQ(center.status(), Status::failure(message));
    EXPECT_EQ(shownToasts, (std::vector<Toast>{{Style::error, message}}));
    EXPECT_TRUE(prompter.savePanels.empty());
    EXPECT_EQ(center.lastExport(), QUrl::fromLocalFile("/avant.txt"));
}

TEST_F(InsertionCenterExportTest, AFailedExportNeverEndsARunningOperation) {
    ASSERT_TRUE(QDir(paths.desktop).removeRecursively());
    QFile(paths.desktop).open(QIODevice::WriteOnly);
    // Simulates an insertion under way by setting the status alone. Both failures below must still
    // reach the journal and the toasts, but neither may replace this status, or the centre would
    // stop counting as busy.
    center.setStatus(Status::running("Insertion de « Foo »…"));

    center.exportText("corps", "Rapport", "Rapport");
    driver->answers.runningApplication = nullptr;
    center.exportDiagnostic();

    EXPECT_EQ(center.status(), Status::running("Insertion de « Foo »…"));
    ASSERT_EQ(center.entries().size(), 2u);
    // The second entry comes from the diagnostic, which found no running DAW; the first is the
    // write error of the text export.
    EXPECT_EQ(center.entries()[1].message, driver->answers.notRunningMessage);
    EXPECT_EQ(shownToasts.size(), 2u);
}

TEST_F(InsertionCenterExportTest, ARefusedDesktopAsksWhereThenReportsThePlaceChosen) {
    // Begins with the level because messages() puts it in front of each journal line.
    const QString refusedLine = QString::fromUtf8("warning Accès au Bureau refusé par macOS : choix de l'emplacement…");
    const QString elsewhere = dir.filePath("Ailleurs");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString name = "Rapport-" + stamp + ".txt";
    // An earlier export of the same minute: the panel proposes the next free name.
    QFile(desktopFile(name)).open(QIODevice::WriteOnly);
    const QString proposed = "Rapport-" + stamp + "-2.txt";

    struct Case {
        const char* what;
        std::optional<QString> chosen; // none: cancelled
        QStringList lines;
        std::optional<Toast> toast;
        Status status;
        bool exported;

        // With no toast expected, the list must be empty. Otherwise there must be exactly one,
        // whose text is compared by its beginning, since a write error ends with a reason worded
        // by the system.
        bool matches(const std::vector<Toast>& shown) const {
            if (!toast)
                return shown.empty();
            return shown.size() == 1 && shown[0].style == toast->style && shown[0].message.startsWith(toast->message);
        }
    };
    // The system's reason in the system's language follows.
    const QString failure = QString::fromUtf8(
        "Échec de l'export : Le fichier « r.txt » n'a pas pu être enregistré dans le dossier « absent » (");
    // The wording follows the place that was chosen: the Desktop keeps its usual sentence, another
    // folder is named. Cancelling is no failure, so it logs an info line, shows no toast and
    // leaves the status idle.
    const Case cases[] = {
        {"cancelled", std::nullopt, {refusedLine, "info Export annulé."}, std::nullopt, Status::idle(), false},
        {"another folder",
         elsewhere + "/choisi.txt",
         {refusedLine, QString::fromUtf8("success Rapport exporté dans « Ailleurs » : choisi.txt")},
         Toast{Style::success, QString::fromUtf8("Rapport exporté dans « Ailleurs » : choisi.txt")},
         Status::idle(),
         true},
        {"the Desktop itself",
         desktopFile(proposed),
         {refusedLine, QString::fromUtf8("success Rapport exporté sur le Bureau : ") + proposed},
         Toast{Style::success, QString::fromUtf8("Rapport exporté sur le Bureau : ") + proposed},
         Status::idle(),
         true},
        {"a place that cannot be written",
         dir.filePath("absent/r.txt"),
         {refusedLine, "error " + failure},
         Toast{Style::error, failure},
         Status::failure(failure),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so everything a previous one may have left is reset before
        // the folder is made to refuse.
        center.clearLog();
        center.setStatus(Status::idle());
        center.clearLastExport();
        clearToasts();
        prompter.savePanels.clear();

        RefusedFolder refusal(paths.desktop);
        // With rights that ignore folder permissions the write would succeed and no panel would
        // open, so the test cannot be carried out and is skipped.
        if (!refusal.isActive())
            GTEST_SKIP() << "this process cannot give up its rights to write";
        // The panel hands the chosen place over with the right to write there, as the system's does.
        prompter.onSavePanel = [&](const SavePanelRequest&) {
            refusal.lift();
            return c.chosen;
        };
        center.exportText(QString::fromUtf8("corps é"), "Rapport", "Rapport");
        // Restores the rights even if no panel opened, since the file may have to be removed from
        // the Desktop below.
        refusal.lift();

        const QStringList lines = messages();
        // Stops the test here if the count is wrong, because both lines are read by index just
        // after.
        ASSERT_EQ(lines.size(), c.lines.size());
        EXPECT_EQ(lines[0], c.lines[0]);
        EXPECT_TRUE(lines[1].startsWith(c.lines[1])) << lines[1].toStdString();
        ASSERT_EQ(prompter.savePanels.size(), 1u);
        EXPECT_EQ(prompter.savePanels[0].directory, paths.desktop);
        EXPECT_EQ(prompter.savePanels[0].suggestedName, proposed);
        EXPECT_EQ(prompter.savePanels[0].allowedSuffixes, QStringList{"txt"});
        EXPECT_TRUE(c.matches(shownToasts));
        EXPECT_EQ(center.status().kind(), c.status.kind());
        EXPECT_TRUE(center.status().text().startsWith(c.status.text()));
        if (c.exported) {
            // Reading the chosen place is allowed here because the cases marked as exported all
            // have one.
            EXPECT_EQ(center.lastExport(), QUrl::fromLocalFile(*c.chosen));
            EXPECT_EQ(contents(*c.chosen), QString::fromUtf8("corps é"));
            // Frees the name for the next case: with a -2 file left on the Desktop the panel would
            // propose -3.
            QFile::remove(*c.chosen);
        } else {
            EXPECT_EQ(center.lastExport(), std::nullopt);
        }
        // Just the earlier file remains, which also shows that the refused attempt left no partial
        // file behind.
        EXPECT_EQ(desktopFiles(), QStringList{name});
    }
}

TEST_F(InsertionCenterExportTest, TheJournalExportHoldsEveryEntryUnderItsCountedTitle) {
    auto application = std::make_shared<FakeRunningApplication>(777);
    driver->answers.runningApplication = application;
    // The answers may be asked for on another thread while the test reads these values, hence the
    // atomics. A missing process is stored as -1, to tell it from a real one.
    std::atomic<qint64> askedPid = 0;
    std::atomic<bool> askedGranted = false;
    driver->answers.languageSummary = [&](std::optional<qint64> pid, bool granted) {
        askedPid = pid.value_or(-1);
        askedGranted = granted;
        return QStringLiteral("français");
    };
    driver->answers.diagnosticHeaderLines = [](const QString& language) { return QStringList{"Langue : " + language}; };

    struct Case {
        int entries;
        QString counted;
    };
    // French uses the singular for 0 as well as 1. The large case shows that a long journal is
    // exported whole and counted without a cap at 2000.
    const Case cases[] = {{0, QString::fromUtf8("0 entrée")},
                          {1, QString::fromUtf8("1 entrée")},
                          {2, QString::fromUtf8("2 entrées")},
                          {2001, QString::fromUtf8("2001 entrées")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        center.clearLog();
        for (int i = 0; i < c.entries; ++i)
            center.log(LogLevel::info, QString::number(i));
        const QString text = center.logText();
        const QString file = desktopFile("LogicOrvane-journal-" + stamp + ".txt");
        // Each case uses the same name, so the previous file has to go, or the export would move
        // on to a -2 file and the old content would be read.
        QFile::remove(file);

        center.exportLog();
        // Logged right after the request. It must be missing from the file, which holds the
        // journal as it was when the export was asked for.
        center.log(LogLevel::info, "plus tard");
        // The two extra entries are "plus tard" and the line reporting the export: with 2 entries
        // at the start, the wait is for 4.
        waitForEntries(std::size_t(c.entries) + 2);

        const QString title = QString::fromUtf8("LogicOrvane — journal d'insertion (") + c.counted + ")";
        // An empty journal is replaced by "(journal vide)" under the header, and a line break
        // closes the file either way.
        EXPECT_EQ(contents(file),
                  headerOf(title, QString::fromUtf8("français")) + (c.entries ? text : "(journal vide)") + "\n");
        EXPECT_EQ(center.entries().back().message,
                  QString::fromUtf8("Journal exporté sur le Bureau : LogicOrvane-journal-") + stamp + ".txt");
    }
    EXPECT_EQ(askedPid, 777);
    EXPECT_TRUE(askedGranted);

    // Without the DAW, the summary is asked with no process.
    driver->answers.runningApplication = nullptr;
    accessibility.setTrusted(false);
    // Changing the fake's trust is not enough: the permission object has to look again before the
    // centre sees the new value.
    permission.refresh();
    QString summary;
    // The answer comes through the callback once the queue has run, so the test waits for the text
    // to be filled in.
    center.dawLanguageSummary([&](const QString& language) { summary = language; });
    ASSERT_TRUE(queue.runUntil([&] { return !summary.isEmpty(); }));
    EXPECT_EQ(askedPid, -1);
    EXPECT_FALSE(askedGranted);
}

TEST_F(InsertionCenterExportTest, TheDiagnosticIsRefusedWithoutItsPermissionOrItsDAW) {
    struct Case {
        const char* what;
        bool requiresAccessibility;
        bool trusted;
        bool running;
        QString message;
        bool opensSettings;
    };
    const QString permissionMessage = QString::fromUtf8("Autorisation « ") + permission.settingName() +
                                      QString::fromUtf8(" » requise pour le diagnostic.");
    // The second case fixes the order of the checks: with both missing, the permission is reported
    // and its settings are opened. A driver that needs no permission goes straight to the check
    // for the DAW.
    const Case cases[] = {
        {"no permission", true, false, true, permissionMessage, true},
        {"no permission, no DAW", true, false, false, permissionMessage, true},
        {"no DAW", true, true, false, driver->answers.notRunningMessage, false},
        {"no DAW, no permission needed", false, false, false, driver->answers.notRunningMessage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        center.clearLog();
        clearToasts();
        workspace.openedUrls.clear();
        driver->answers.requiresAccessibility = c.requiresAccessibility;
        accessibility.setTrusted(c.trusted);
        permission.refresh();
        driver->answers.runningApplication = c.running ? std::make_shared<FakeRunningApplication>() : nullptr;

        center.exportDiagnostic();

        // Checked without running the queue: a refusal is reported before the call returns.
        EXPECT_EQ(messages(), QStringList{"error " + c.message});
        EXPECT_EQ(center.status(), Status::failure(c.message));
        EXPECT_EQ(shownToasts, (std::vector<Toast>{{Style::error, c.message}}));
        EXPECT_EQ(!workspace.openedUrls.isEmpty(), c.opensSettings);
    }
    // Runs whatever was queued before looking at the Desktop, so that a file written late would be
    // noticed.
    queue.runPending();
    EXPECT_TRUE(desktopFiles().isEmpty());
}

TEST_F(InsertionCenterExportTest, TheDiagnosticIsTheDriversReportUnderTheCommonHeader) {
    struct Case {
        bool requiresAccessibility;
        QString shortName;
        std::optional<QString> fileBase;
        QString runningToast;
        QString fileName;
        QString label;
        QString bannerKind; // the log window's words, from the file name alone
    };
    // The need for the permission decides the label and the words of the running toast. Without a
    // base name from the driver, the file is named after the configuration with "-diagnostic-AX";
    // a base name that is given is used as it stands.
    const Case cases[] = {
        {false, "Live", "AbletonOrvane-diagnostic", QString::fromUtf8("Export du diagnostic de Live…"),
         "AbletonOrvane-diagnostic-" + stamp + ".txt", "Diagnostic", "Journal"},
        {true, "Logic", std::nullopt, QString::fromUtf8("Export de l'arbre d'accessibilité de Logic…"),
         "LogicOrvane-diagnostic-AX-" + stamp + ".txt", "Diagnostic AX", "Diagnostic AX"},
    };
    driver->answers.runningApplication = std::make_shared<FakeRunningApplication>(4321);
    driver->answers.diagnosticTitle = "Diagnostic du DAW";
    std::atomic<qint64> reportPid = 0;
    driver->answers.diagnosticReport = [&](qint64 pid) {
        reportPid = pid;
        return QStringLiteral("ligne 1\nligne 2");
    };
    driver->answers.languageSummary = [](std::optional<qint64> pid, bool granted) {
        return QString("pid %1, %2").arg(pid.value_or(-1)).arg(granted ? "autorisé" : "refusé");
    };
    // A driver that works without the permission exports whatever the permission says.
    accessibility.setTrusted(false);
    permission.refresh();
    // The order of the cases counts: the permission is off for the first, which does not need it,
    // and is granted inside the loop for the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        if (c.requiresAccessibility) {
            accessibility.setTrusted(true);
            permission.refresh();
        }
        center.clearLog();
        clearToasts();
        driver->answers.requiresAccessibility = c.requiresAccessibility;
        driver->answers.shortName = c.shortName;
        driver->answers.diagnosticFileBaseName = c.fileBase;

        center.exportDiagnostic();
        // Right after the call just the announcement is there. The status stays idle, so an export
        // does not pass for an insertion.
        EXPECT_EQ(shownToasts, (std::vector<Toast>{{Style::running, c.runningToast}}));
        EXPECT_EQ(center.status(), Status::idle());
        // The start is not logged, so the first entry to appear is the one that reports the
        // finished file.
        waitForEntries(1);

        const QString language = QString("pid 4321, %1").arg(c.requiresAccessibility ? "autorisé" : "refusé");
        // The report ends without a line break and the file has one, so the export adds it.
        EXPECT_EQ(contents(desktopFile(c.fileName)), headerOf("Diagnostic du DAW", language) + "ligne 1\nligne 2\n");
        const QString message = c.label + QString::fromUtf8(" exporté sur le Bureau : ") + c.fileName;
        EXPECT_EQ(messages(), QStringList{"success " + message});
        EXPECT_EQ(shownToasts.back(), (Toast{Style::success, message}));
        // This text is worked out from the file's name, so the first case is called "Journal" here
        // although the journal line says "Diagnostic".
        EXPECT_EQ(InsertionLogContent::exportMessage(*center.lastExport()),
                  c.bannerKind + QString::fromUtf8(" exporté sur le Bureau : ") + c.fileName);
        EXPECT_EQ(reportPid, 4321);
    }
}

} // namespace
