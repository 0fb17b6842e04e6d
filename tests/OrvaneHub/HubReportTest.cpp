/*
 * Covers what the Hub reports about itself: switching its login item, the diagnostic text and the
 * export of that text to a file. runFrom() installs a bundle for the Hub and points the main
 * bundle at it, since several messages depend on the folder the Hub runs from. Exports go to the
 * Desktop, with a save panel as the way out when that fails, and their names come from the virtual
 * clock.
 */
#include "tests/OrvaneHub/HubFixture.h"

#include "family/CaptureActivity.h"
#include "family/OrvaneFamily.h"

#include <QFile>

using namespace orvane;
using namespace orvane::hub;
using namespace orvane::hub::testing;
using platform::LoginItemStatus;

namespace {

class HubReportTest : public HubFixture {
protected:
    // The path and the version are set separately: the first decides the folder named in the
    // messages, the second gives the \"1.0 (build 7)\" in the diagnostic's heading.
    void runFrom(const QString& folder) {
        mainBundle.bundle.path = install(folder, "OrvaneHub", "org.orvane.OrvaneHub");
        mainBundle.bundle.info = {{"CFBundleShortVersionString", "1.0"}, {"CFBundleVersion", "7"}};
    }
    QString text() { return model().message() ? model().message()->text : QString(); }
};

TEST_F(HubReportTest, SwitchingTheLoginItemOnSaysWhereTheHubRunsFrom) {
    const QString advice = " ; placez-le dans Applications, puis réactivez cette option.";
    struct Case {
        QString folder;
        QString expected;
        HubMessage::Level level;
    };
    // Only the system's Applications folder gives a plain confirmation. The one in the home folder
    // is treated like the Desktop: the login item is switched on, but with a warning that names
    // the folder.
    const Case cases[] = {
        {applications(), "OrvaneHub s'ouvrira avec le Mac (sans fenêtre, dans la barre des menus).",
         HubMessage::Level::info},
        {paths.home + "/Applications",
         "OrvaneHub s'ouvrira avec le Mac (sans fenêtre, dans la barre des menus). Attention : le Hub est lancé "
         "depuis « Applications (dossier personnel) »" +
             advice,
         HubMessage::Level::warning},
        {paths.home + "/Desktop",
         "OrvaneHub s'ouvrira avec le Mac (sans fenêtre, dans la barre des menus). Attention : le Hub est lancé "
         "depuis « Bureau »" +
             advice,
         HubMessage::Level::warning},
    };
    for (const Case& c : cases) {
        // From the second case on the model already exists, so it has to look at the Hub's folder
        // when the item is switched on, not only at its creation.
        runFrom(c.folder);
        prompter.alerts.clear();
        model().setLoginItem(true);
        EXPECT_EQ(text(), c.expected);
        EXPECT_EQ(model().message()->level, c.level);
        // There is no tiles window in these tests, so a warning also raises an alert, while the
        // confirmation does not.
        EXPECT_EQ(prompter.alerts.size(), c.level == HubMessage::Level::info ? 0u : 1u);
        EXPECT_EQ(model().loginItemStatus(), LoginItemStatus::enabled);
    }
    // Cleared so that the check below shows that switching the item off says nothing.
    model().clearMessage();
    model().setLoginItem(false);
    EXPECT_FALSE(model().message());
    EXPECT_EQ(model().loginItemStatus(), LoginItemStatus::notRegistered);
}

TEST_F(HubReportTest, AFailedRegistrationIsSaidAndApprovalStillFollows) {
    runFrom(applications());
    // The failure and the status are set independently: registering fails, yet the status still
    // says that approval is needed. Both must be reported, and the settings opened once.
    loginItems.registerError = platform::FileWriteError{EACCES, "/x/org.orvane.OrvaneHub.desktop", {}};
    loginItems.currentStatus = LoginItemStatus::requiresApproval;
    QStringList posted;
    // The second message replaces the first in the model, so both are collected from the signal as
    // they are posted.
    QObject::connect(&model(), &HubModel::messageChanged, [&] { posted.append(text()); });
    model().setLoginItem(true);
    ASSERT_EQ(posted.size(), 2);
    EXPECT_TRUE(posted[0].startsWith("Ouverture avec le Mac : "));
    EXPECT_EQ(posted[1], "macOS demande votre accord : activez « OrvaneHub » dans Réglages Système › Général › "
                         "Ouverture (« Ouvrir à la connexion »).");
    EXPECT_EQ(loginItems.settingsOpened, 1);
}

TEST_F(HubReportTest, TheDiagnosticDescribesTheHubAndTheFamily) {
    runFrom(applications());
    system.name = "Debian GNU/Linux 12 (bookworm)";
    system.version = "12";
    const QString logic = install(applications(), "Logic Pro", "com.apple.logic10", "11.2");
    // A second copy with another version and folder. It is also the one run as pid 41, and the
    // diagnostic lists it first and marks it as the copy in use.
    const QString older = install(paths.home + "/Applications", "Logic Pro", "com.apple.logic10", "10.8");
    const QString edition = install(applications(), "LogicOrvane", "org.orvane.LogicOrvane");
    run(41, "com.apple.logic10", older, false);
    run(42, "org.orvane.LogicOrvane", edition, false);
    loginItems.currentStatus = LoginItemStatus::requiresApproval;
    // Pid 42 is running, so this record is shown as it stands, with no capture. The next one names
    // pid 9, which no running application has, so it is printed but marked as ignored.
    family::CaptureActivity(notifications, clock, paths).write(false, std::nullopt, "org.orvane.LogicOrvane", 42);
    family::CaptureActivity(notifications, clock, paths)
        .write(true, QString("5 plugins"), "org.orvane.AbletonOrvane", 9);
    // No copy means no preference, shown as \"automatique\". The path given to Ableton next does
    // not exist, and the diagnostic must still print it, since it is what the user chose.
    model().setPreferredDAWCopy(std::nullopt, *family::OrvaneFamily::member("com.apple.logic10"));
    QMap<QString, QString> preferred{{"ableton", "/gone/Live.app"}};
    model().setPreferredDAWCopies(preferred);

    const QStringList lines = model().diagnosticText().split('\n');
    // Formatted from the same virtual clock and in local time, so the comparison holds in any time
    // zone. The clock does not move, so the heading and the capture records show the same moment.
    const QString when = clock.date().toLocalTime().toString("dd/MM/yyyy HH:mm:ss");
    const QStringList expected{
        "OrvaneHub 1.0 (build 7) — diagnostic du " + when,
        "Linux : Debian GNU/Linux 12 (bookworm)",
        "Hub lancé depuis : " + mainBundle.bundle.path + " (Applications)",
        "Mode automatique : désactivé",
        "Réglage « Ouvrir aussi le DAW au clic » : oui",
        "Quand un DAW se ferme : Demander",
        "Ouvrir avec le Mac : en attente d'accord dans Réglages Système",
        "Lancé avec le Mac (ce lancement) : non",
        "",
        "== Logic Pro ↔ LogicOrvane",
        "Identifiants du DAW : com.apple.logic10, com.apple.mobilelogic ; app : org.orvane.LogicOrvane",
        "DAW : Logic Pro 10.8 — com.apple.logic10 — " + older + " (Applications (dossier personnel)) ← utilisée",
        "DAW : Logic Pro 11.2 — com.apple.logic10 — " + logic + " (Applications)",
        "Copie du DAW : automatique",
        "DAW ouvert : pid 41, com.apple.logic10, " + older,
        "App : LogicOrvane 1.0 — org.orvane.LogicOrvane — " + edition + " (Applications) — utilisable",
        "App ouverte : pid 42, org.orvane.LogicOrvane, " + edition,
        "État de capture écrit par l'app : pid 42, capture aucune, mis à jour " + when,
        "",
        "== Ableton Live ↔ AbletonOrvane",
        "Identifiants du DAW : com.ableton.live ; app : org.orvane.AbletonOrvane",
        "DAW : aucune copie installée",
        "Copie du DAW : choisie par clic droit : /gone/Live.app",
        "DAW ouvert : non",
        "App : aucune copie",
        "App ouverte : non",
        "État de capture écrit par l'app : pid 9 (ancienne instance, ignoré), capture en cours (5 plugins), mis à "
        "jour " +
            when,
        "→ AbletonOrvane n'est pas installée. Installez-la dans le dossier Applications.",
        "",
        "== LUNA ↔ LunaOrvane (app pas encore distribuée)",
    };
    // Only the beginning of the text is compared, up to the heading for LUNA; further lines are
    // allowed. The size is asserted first because the loop indexes both lists.
    ASSERT_GE(lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    // An application without a known bundle is written as \"chemin inconnu\", and entries are
    // separated by a spaced semicolon.
    EXPECT_EQ(HubModel::runningCopiesSummary({{1, "a", std::nullopt}, {2, "b", QUrl::fromLocalFile("/x.app")}}),
              "pid 1, a, chemin inconnu ; pid 2, b, /x.app");
}

TEST_F(HubReportTest, ExportsNeverReplaceAFile) {
    runFrom(applications());
    // The clock stands still, so the three exports want the same name. The first takes it and the
    // others get \" (2)\" and \" (3)\". The fixture never creates the Desktop folder, so the
    // export has to.
    model().exportDiagnostic();
    model().exportDiagnostic();
    model().exportDiagnostic();
    // The quoted h is a literal letter: five past nine gives \"09h05\". The name stops at the
    // minute, which is why exports can collide.
    const QString base = "OrvaneHub-diagnostic-" + clock.date().toLocalTime().toString("yyyy-MM-dd-HH'h'mm");
    EXPECT_EQ(text(), "Diagnostic enregistré sur le Bureau : " + base + " (3).txt");
    EXPECT_TRUE(QFile::exists(paths.desktop + "/" + base + ".txt"));
    EXPECT_TRUE(QFile::exists(paths.desktop + "/" + base + " (2).txt"));
}

TEST_F(HubReportTest, ADesktopThatCannotBeWrittenOpensTheSavePanel) {
    runFrom(applications());
    QFile blocker(dir.filePath("blocked"));
    // A folder cannot be created beneath a regular file, whatever rights the test runs with, so
    // this blocks the Desktop more reliably than permissions would.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the Desktop folder should be
    blocker.close();
    paths.desktop = dir.filePath("blocked/Desktop");
    // One answer for each export below, in order: the panel is cancelled, a writable file is
    // chosen, and then a path beneath the blocking file, which fails again.
    prompter.saveAnswers = {std::nullopt, dir.filePath("chosen.txt"), dir.filePath("blocked/x/y.txt")};
    model().exportDiagnostic();
    EXPECT_FALSE(model().message()); // cancelled: nothing said
    ASSERT_EQ(prompter.savePanels.size(), 1u);
    EXPECT_TRUE(prompter.savePanels.front().suggestedName.startsWith("OrvaneHub-diagnostic-"));
    model().exportDiagnostic();
    EXPECT_EQ(text(), "Diagnostic enregistré : " + dir.filePath("chosen.txt"));
    model().exportDiagnostic();
    // Only the start is compared, because the reason that follows comes from the failed write.
    EXPECT_TRUE(text().startsWith("Impossible d'enregistrer le diagnostic : "));
    EXPECT_EQ(model().message()->level, HubMessage::Level::error);
}

} // namespace
