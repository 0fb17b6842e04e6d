/*
 * Runs RemoteScriptInstaller on a home, a system root and an application folder made inside a
 * temporary directory. An installation finds Live's User Library, compares the script there with
 * the one in the resources, then copies it, writes just a missing token or leaves it alone. The
 * tests read the outcome from the disk, the logged lines and the alerts. A hook can stop a copy at
 * a chosen step, to check that a failure leaves the earlier copy complete and nothing else beside
 * it.
 */
#include "AbletonOrvane/bridge/RemoteScriptInstaller.h"
#include "AbletonOrvane/bridge/BridgeToken.h"
#include "platform/fakes/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace orvane;
using namespace orvane::live;
using Style = platform::AlertRequest::Style;
using Installed = RemoteScriptInstaller::Installed;

namespace {

const QByteArray initText = "from .OrvaneBridge import create_instance\n";

// The version line stands between other lines, so it has to be searched for; it is a parameter so
// that a test can also give one that must not be recognised.
QByteArray scriptText(const QString& versionLine) {
    return "# OrvaneBridge\n\n" + versionLine.toUtf8() + "\nTOKEN_FILE_NAME = \"OrvaneBridge.token\"\n";
}

// Nothing here touches the real home: both roots in paths lie in the temporary directory, which is
// removed with the fixture.
class RemoteScriptInstallerTest : public ::testing::Test {
protected:
    // Only the program's own resources are written. The library and the script folder are just
    // computed paths, so a test that needs a User Library must create it, and one that does not
    // sees a Mac without any.
    void SetUp() override {
        paths.home = dir.filePath("home");
        paths.systemRoot = dir.filePath("root");
        resources = dir.filePath("App.app/Contents/Resources");
        writeFile(resources + "/RemoteScript/OrvaneBridge/__init__.py", initText);
        writeFile(resources + "/RemoteScript/OrvaneBridge/OrvaneBridge.py", scriptText("SCRIPT_VERSION = \"0.6.0\""));
        library = AbletonUserLibrary::defaultPath(paths);
        folder = RemoteScriptInstaller::scriptFolder(library);
    }
    // Missing folders are created on the way, so writing a script file also makes the User Library
    // above it exist. The bytes reach the disk when the file object goes out of scope.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A missing file reads as empty, so comparisons should be made with a text that is known not
    // to be empty.
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // An installed copy of that version line, with the files named.
    void install(const QString& versionLine, bool withInit = true, bool withToken = true) {
        // This adds files and removes none: a token or an __init__.py from an earlier call stays,
        // even when the flags say to leave it out.
        writeFile(folder + "/OrvaneBridge.py", scriptText(versionLine));
        if (withInit)
            writeFile(folder + "/__init__.py", initText);
        if (withToken)
            writeFile(folder + "/OrvaneBridge.token", "0123456789abcdef0123456789abcdef\n");
    }
    // The hook is asked before each step of a copy, with a file name or "swap". A text it returns
    // becomes the error and stops the copy; nullopt lets it go on.
    RemoteScriptInstaller installer(RemoteScriptInstaller::CopyHook hook = {}) {
        return RemoteScriptInstaller(
            resources,
            [this](LogLevel level, const QString& message) {
                lines << message;
                levels << level;
            },
            prompter, paths, std::move(hook));
    }
    // Hidden files are listed too, so that a temporary file with a leading dot would be noticed.
    QStringList folderFiles() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    platform::AppPaths paths;
    QString resources;
    QString library;
    QString folder;
    platform::ScriptedPrompter prompter;
    QStringList lines;
    QList<LogLevel> levels;
};

TEST_F(RemoteScriptInstallerTest, VersionLines) {
    // The first usable line wins, so "9" is ignored. The name must start the line and the number
    // must be in double quotes. Empty quotes before the number are passed over, and a line with
    // nothing after its quote is skipped for the next one, which gives 2.0 in the last case even
    // without an equals sign.
    const struct {
        const char* text;
        std::optional<QString> version;
    } cases[] = {
        {"SCRIPT_VERSION = \"0.6.0\"", "0.6.0"},
        {"x = 1\nSCRIPT_VERSION = \"0.4.1\"\nSCRIPT_VERSION = \"9\"", "0.4.1"},
        {"SCRIPT_VERSION = '0.6.0'", std::nullopt},
        {"  SCRIPT_VERSION = \"0.6.0\"", std::nullopt},
        {"SCRIPT_VERSION=\"\"\"\"1.0\"", "1.0"},
        {"SCRIPT_VERSION = \"\nSCRIPT_VERSION \"2.0\" \"", "2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(dir.filePath("v.py"), c.text);
        EXPECT_EQ(RemoteScriptInstaller::scriptVersion(dir.filePath("v.py")), c.version);
    }
    EXPECT_EQ(RemoteScriptInstaller::scriptVersion(dir.filePath("none.py")), std::nullopt);

    // The resources' places, in order.
    writeFile(resources + "/OrvaneBridge/extra.txt", "a");
    // The same name also exists in OrvaneBridge, so this copy must lose.
    writeFile(resources + "/extra.txt", "b");
    writeFile(resources + "/top.txt", "c");
    // The search goes from RemoteScript/OrvaneBridge to OrvaneBridge and then to the resources
    // folder itself, and stops at the first file found.
    EXPECT_EQ(installer().resourceScriptFile("OrvaneBridge.py"),
              resources + "/RemoteScript/OrvaneBridge/OrvaneBridge.py");
    EXPECT_EQ(installer().resourceScriptFile("extra.txt"), resources + "/OrvaneBridge/extra.txt");
    EXPECT_EQ(installer().resourceScriptFile("top.txt"), resources + "/top.txt");
    EXPECT_EQ(installer().resourceScriptFile("gone.txt"), std::nullopt);
}

TEST_F(RemoteScriptInstallerTest, FirstInstallWritesBothFilesAndAPrivateToken) {
    ASSERT_TRUE(QDir().mkpath(library));
    // The source is made read-only: a copy that kept these permissions could not be written to by
    // its owner, which is checked below.
    QFile::setPermissions(resources + "/RemoteScript/OrvaneBridge/OrvaneBridge.py", QFile::ReadOwner);
    installer().installRemoteScriptIfNeeded();

    EXPECT_EQ(readFile(folder + "/__init__.py"), initText);
    EXPECT_EQ(readFile(folder + "/OrvaneBridge.py"), scriptText("SCRIPT_VERSION = \"0.6.0\""));
    EXPECT_TRUE(QFileInfo(folder + "/OrvaneBridge.py").permissions() & QFile::WriteOwner);
    const auto token = BridgeToken::read(folder + "/OrvaneBridge.token");
    ASSERT_TRUE(token);
    EXPECT_GE(token->size(), 32);
    // The mode is read from the system because its exact bits matter: the mask drops the file
    // type, and 0600 leaves the group and others without access to the token.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder + "/OrvaneBridge.token").constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The copy is prepared before it takes its place; this listing, hidden entries included, shows
    // that no working folder stays beside it.
    EXPECT_EQ(QDir(library + "/Remote Scripts").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"OrvaneBridge"});
    // The token is a secret between the program and the script, so it must not reach the log.
    EXPECT_FALSE(lines.join("\n").contains(*token));

    const QString where = folder + " (dossier par défaut)";
    EXPECT_EQ(lines, QStringList{"Remote Script OrvaneBridge installé (version 0.6.0) dans " + where + "."});
    EXPECT_EQ(levels, QList<LogLevel>{LogLevel::success});
    ASSERT_EQ(prompter.alerts.size(), 1u);
    EXPECT_EQ(prompter.alerts[0].style, Style::Informational);
    EXPECT_EQ(prompter.alerts[0].title, "Remote Script OrvaneBridge installé (version 0.6.0)");
    EXPECT_TRUE(prompter.alerts[0].text.startsWith("Copié dans :\n" + folder + "\n\nQuitte et relance Live"));
    EXPECT_TRUE(prompter.alerts[0].buttons.isEmpty());
}

TEST_F(RemoteScriptInstallerTest, OutcomesOfAnInstalledCopy) {
    // What becomes of the installed copy: replaced by the program's, kept with only a new token
    // beside it, or left alone.
    enum class Outcome { copied, tokenWritten, upToDate };
    // An older version, or one without a readable number, is replaced whole. With the same
    // version, a missing __init__.py leads to a full copy and a missing token to just a new token.
    // A newer version is never replaced, even without its __init__.py. Versions compare by number:
    // 0.10.0 is newer than 0.6.0, although as text it would come first.
    const struct {
        const char* label;
        QString versionLine;
        bool withInit;
        bool withToken;
        QString line; // after "Remote Script OrvaneBridge "
        Outcome outcome;
    } cases[] = {
        {"older", "SCRIPT_VERSION = \"0.4.1\"", true, true, "mis à jour (0.4.1 → 0.6.0) dans ", Outcome::copied},
        {"older without token", "SCRIPT_VERSION = \"0.4.1\"", true, false, "mis à jour (0.4.1 → 0.6.0) dans ",
         Outcome::copied},
        {"without version", "SCRIPT_VERSION = '0.4.1'", true, true,
         "mis à jour (ancien (sans numéro de version) → 0.6.0) dans ", Outcome::copied},
        {"same", "SCRIPT_VERSION = \"0.6.0\"", true, true, "0.6.0 à jour dans ", Outcome::upToDate},
        {"same without token", "SCRIPT_VERSION = \"0.6.0\"", true, false,
         "réparé (OrvaneBridge.token manquant écrit, version 0.6.0 conservée) dans ", Outcome::tokenWritten},
        {"newer, never downgraded", "SCRIPT_VERSION = \"0.10.0\"", true, true, "0.10.0 à jour dans ",
         Outcome::upToDate},
        {"newer without token, never downgraded", "SCRIPT_VERSION = \"9.0.0\"", true, false,
         "réparé (OrvaneBridge.token manquant écrit, version 9.0.0 conservée) dans ", Outcome::tokenWritten},
        {"newer without __init__.py", "SCRIPT_VERSION = \"9.0.0\"", false, true, "9.0.0 à jour dans ",
         Outcome::upToDate},
        {"same without __init__.py", "SCRIPT_VERSION = \"0.6.0\"", false, true,
         "réparé (__init__.py manquant, version 0.6.0) dans ", Outcome::copied},
        {"same without __init__.py nor token", "SCRIPT_VERSION = \"0.6.0\"", false, false,
         "réparé (__init__.py, OrvaneBridge.token manquants, version 0.6.0) dans ", Outcome::copied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts without a library, because install() would otherwise leave the files of
        // the previous case in place.
        QDir(library).removeRecursively();
        install(c.versionLine, c.withInit, c.withToken);
        // This file belongs to neither script. It disappears when the folder is replaced whole and
        // survives when the copy is kept, so it tells the two apart.
        writeFile(folder + "/leftover.pyc", "old");
        const QByteArray oldScript = readFile(folder + "/OrvaneBridge.py");
        lines.clear();
        levels.clear();
        prompter.alerts.clear();
        installer().installRemoteScriptIfNeeded();
        const bool copied = c.outcome == Outcome::copied;
        // The line names the User Library when nothing was done, and the script's own folder when
        // something was written.
        const QString where = (c.outcome == Outcome::upToDate ? library : folder) + " (dossier par défaut).";
        EXPECT_EQ(lines, QStringList{"Remote Script OrvaneBridge " + c.line + where});
        EXPECT_EQ(levels, QList<LogLevel>{c.outcome == Outcome::upToDate ? LogLevel::info : LogLevel::success});
        // Only a copy shows an alert; a new token is merely logged.
        EXPECT_EQ(prompter.alerts.size(), copied ? 1u : 0u);
        EXPECT_EQ(folderFiles().contains("leftover.pyc"), !copied);
        EXPECT_EQ(readFile(folder + "/OrvaneBridge.py"),
                  copied ? readFile(resources + "/RemoteScript/OrvaneBridge/OrvaneBridge.py") : oldScript);
        EXPECT_EQ(QDir(library + "/Remote Scripts").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"OrvaneBridge"});
        if (copied) {
            // The title is the logged text without its final " dans ", which is six characters
            // long: "mis à jour (0.4.1 → 0.6.0)".
            EXPECT_EQ(prompter.alerts[0].title, "Remote Script OrvaneBridge " + c.line.chopped(6));
            EXPECT_EQ(RemoteScriptInstaller::installed(library), (Installed{Installed::Kind::version, "0.6.0", {}}));
        }
        // A token Live already has is kept; a missing one is written, private to the user.
        const auto token = BridgeToken::read(folder + "/OrvaneBridge.token");
        ASSERT_TRUE(token);
        // The value is only known for a token written by install(); a new one just has to be
        // readable as a token.
        if (c.withToken) {
            EXPECT_EQ(*token, "0123456789abcdef0123456789abcdef");
        }
        // An untouched token keeps the permissions the test's own write gave it, so the mode is
        // checked only where the installer wrote. This includes the copies that carry an existing
        // token over.
        if (c.outcome != Outcome::upToDate) {
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(folder + "/OrvaneBridge.token").constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
    }
}

TEST_F(RemoteScriptInstallerTest, AnUnwritableTokenIsACopyFailure) {
    // The version is newer and only the token is missing, so the installer takes the path that
    // writes the token alone, and its failure must be reported like that of a copy.
    install("SCRIPT_VERSION = \"9.0.0\"", true, false);
    // A folder in the token's place cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(folder + "/OrvaneBridge.token/inner"));
    installer().installRemoteScriptIfNeeded();
    ASSERT_EQ(lines.size(), 1);
    // Only the beginning is compared, because the rest is the reason for the failure and its
    // wording is not fixed here.
    EXPECT_TRUE(lines[0].startsWith("Copie du Remote Script dans " + library + " impossible : "))
        << lines[0].toStdString();
    EXPECT_EQ(levels, QList<LogLevel>{LogLevel::error});
    ASSERT_EQ(prompter.alerts.size(), 1u);
    EXPECT_EQ(prompter.alerts[0].style, Style::Critical);
    // The script that was there is still the newer one: the failed token did not lead to a copy of
    // 0.6.0.
    EXPECT_EQ(RemoteScriptInstaller::scriptVersion(folder + "/OrvaneBridge.py"), "9.0.0");
    EXPECT_EQ(QDir(library + "/Remote Scripts").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"OrvaneBridge"});
}

TEST_F(RemoteScriptInstallerTest, AFailedUpdateLeavesTheOldCopyWhole) {
    install("SCRIPT_VERSION = \"0.4.1\"");
    writeFile(folder + "/leftover.pyc", "old");
    // The list includes the token and leftover.pyc, so a folder that was partly emptied or
    // replaced would differ.
    const QStringList before = folderFiles();
    const QByteArray oldScript = readFile(folder + "/OrvaneBridge.py");
    // The copy stops at its first file, before anything complete exists to put in place.
    auto failing = installer([](const QString& file) -> std::optional<QString> {
        if (file == "__init__.py")
            return QString("disque plein");
        return std::nullopt;
    });
    failing.installRemoteScriptIfNeeded();

    EXPECT_EQ(folderFiles(), before);
    EXPECT_EQ(readFile(folder + "/OrvaneBridge.py"), oldScript);
    EXPECT_EQ(QDir(library + "/Remote Scripts").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"OrvaneBridge"});
    // The hook's text ends up in both the log and the alert, so the user sees the actual reason.
    EXPECT_EQ(lines, QStringList{"Copie du Remote Script dans " + library + " impossible : disque plein"});
    EXPECT_EQ(levels, QList<LogLevel>{LogLevel::error});
    ASSERT_EQ(prompter.alerts.size(), 1u);
    EXPECT_EQ(prompter.alerts[0].style, Style::Critical);
    EXPECT_EQ(prompter.alerts[0].title, "Impossible d'installer le Remote Script OrvaneBridge");
    EXPECT_EQ(prompter.alerts[0].text, "Dossier : " + folder + "\n\ndisque plein");
}

TEST_F(RemoteScriptInstallerTest, AFailureAtTheSwapLeavesTheOldCopyWhole) {
    install("SCRIPT_VERSION = \"0.4.1\"");
    const QByteArray oldScript = readFile(folder + "/OrvaneBridge.py");
    QStringList steps;
    auto failing = installer([&steps](const QString& step) -> std::optional<QString> {
        steps << step;
        if (step == "swap")
            return QString("périphérique occupé");
        return std::nullopt;
    });
    failing.installRemoteScriptIfNeeded();

    // The swap comes after both files, so here the new copy is ready and only its exchange with
    // the old one fails. The token is no step of its own, which is why the hook does not see it.
    EXPECT_EQ(steps, (QStringList{"__init__.py", "OrvaneBridge.py", "swap"}));
    EXPECT_EQ(readFile(folder + "/OrvaneBridge.py"), oldScript);
    // The old token is still in place too, so a running Live and the program go on sharing it.
    EXPECT_EQ(BridgeToken::read(folder + "/OrvaneBridge.token"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(QDir(library + "/Remote Scripts").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"OrvaneBridge"});
    EXPECT_EQ(lines, QStringList{"Copie du Remote Script dans " + library + " impossible : périphérique occupé"});
}

TEST_F(RemoteScriptInstallerTest, LiveAlwaysFindsAWholeScriptDuringAnUpdate) {
    install("SCRIPT_VERSION = \"0.4.1\"");
    const QByteArray script = QFile::encodeName(folder + "/OrvaneBridge.py");
    const QByteArray init = QFile::encodeName(folder + "/__init__.py");
    // These three are shared by the two threads without a lock, so they must be atomic.
    std::atomic<bool> done{false};
    std::atomic<int> looks{0};
    std::atomic<int> misses{0};
    // Plays a Live that starts at any moment of the updates.
    std::thread live([&] {
        while (!done) {
            // Both files are looked for each time: an update that first removed the old folder and
            // then moved the new one in would leave a short gap, which this loop counts as a miss.
            if (::access(script.constData(), R_OK) != 0 || ::access(init.constData(), R_OK) != 0)
                ++misses;
            ++looks;
        }
    });
    const RemoteScriptInstaller updater = installer();
    // copyRemoteScript() copies without comparing versions first, so each of the hundred rounds
    // really replaces the folder. nullopt means that it succeeded.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(updater.copyRemoteScript(library), std::nullopt);
    // The flag has to be set before the join, or the other thread would loop for ever.
    done = true;
    live.join();
    // Without this, zero misses could simply mean that the thread never got to look.
    EXPECT_GT(looks, 0);
    EXPECT_EQ(misses, 0);
    // The token survives a hundred replacements, so Live never has to learn a new one because of
    // an update.
    EXPECT_EQ(BridgeToken::read(folder + "/OrvaneBridge.token"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(QDir(library + "/Remote Scripts").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"OrvaneBridge"});
}

TEST_F(RemoteScriptInstallerTest, NothingIsWrittenWithoutAUserLibraryOrAVersionedScript) {
    // No User Library anywhere.
    installer().installRemoteScriptIfNeeded();
    // value(0) gives an empty text when nothing was logged, so the comparison fails cleanly where
    // an index would go out of range.
    EXPECT_EQ(lines.value(0), "User Library de Live introuvable (ni Library.cfg, ni " + library + ").");
    EXPECT_EQ(prompter.alerts.back().text, "Ni Library.cfg de Live, ni " + library +
                                               ".\n\nLance Live une première fois (il crée sa User Library), puis "
                                               "relance AbletonOrvane.");

    // Library.cfg names a folder that is not there, then one on a volume that is not mounted.
    const QString cfg = AbletonUserLibrary::preferencesFolder(paths) + "/Live 12.1.5/Library.cfg";
    const QString missing = dir.filePath("Studio/User Library");
    // The folder named here is never created. Its version, 12.1.5, is taken from the name of the
    // folder that holds Library.cfg and appears in the message.
    writeFile(cfg, ("<UserLibrary><ProjectPath Value=\"" + missing + "\"/></UserLibrary>").toUtf8());
    lines.clear();
    installer().installRemoteScriptIfNeeded();
    EXPECT_EQ(lines.value(0),
              "User Library introuvable : " + missing + " (Library.cfg de Live 12.1.5). Rien n'a été copié.");
    EXPECT_EQ(prompter.alerts.back().title, "User Library de Live introuvable");

    // The default library now exists, yet it must not be used: as long as Library.cfg names a
    // place, the installer does not fall back on another one that Live would not read.
    ASSERT_TRUE(QDir().mkpath(library));
    writeFile(cfg, "<UserLibrary><ProjectPath Value=\"/Volumes/Music SSD/Live\"/></UserLibrary>");
    lines.clear();
    installer().installRemoteScriptIfNeeded();
    // The disk's name is the part of the path that follows /Volumes, here "Music SSD". The
    // different message tells the user to mount a disk, not to look for a folder.
    EXPECT_EQ(lines.value(0),
              "User Library sur le disque « Music SSD » non monté (/Volumes/Music SSD/Live, Library.cfg "
              "de Live 12.1.5) : Remote Script non vérifié, rien n'a été copié.");
    EXPECT_EQ(prompter.alerts.back().title, "Le disque « Music SSD » n'est pas monté");
    EXPECT_EQ(prompter.alerts.size(), 3u);
    // This is the check that nothing went to the default library in place of the one that was
    // named.
    EXPECT_FALSE(QFileInfo::exists(library + "/Remote Scripts"));
    // Unlike the lines, the levels were not cleared between the three attempts, so they add up
    // here.
    EXPECT_EQ(levels, (QList<LogLevel>{LogLevel::warning, LogLevel::warning, LogLevel::warning}));

    // The program's script without a version line.
    QFile::remove(cfg);
    // Without Library.cfg the default library counts again, so only the script is at fault. Its
    // line starts with VERSION, which is not recognised, and a script without a version is treated
    // as absent from the program.
    writeFile(resources + "/RemoteScript/OrvaneBridge/OrvaneBridge.py", scriptText("VERSION = \"0.6.0\""));
    lines.clear();
    installer().installRemoteScriptIfNeeded();
    EXPECT_EQ(lines, QStringList{"Remote Script OrvaneBridge absent de l'app : réinstallez AbletonOrvane."});
    EXPECT_EQ(prompter.alerts.back().style, Style::Critical);
    EXPECT_FALSE(QFileInfo::exists(library + "/Remote Scripts"));
}

// The summary describes the state without installing anything, so the test changes the disk step
// by step and reads it again after each change.
TEST_F(RemoteScriptInstallerTest, SummaryLines) {
    EXPECT_EQ(installer().summary(), "User Library introuvable (ni Library.cfg, ni " + library + ")");
    ASSERT_TRUE(QDir().mkpath(library));
    const QString head = "User Library : " + library + " (dossier par défaut) — Remote Script OrvaneBridge installé : ";
    EXPECT_EQ(installer().summary(), head + "absent (version de l'app : 0.6.0)");
    // The single quotes make the number unreadable, so the copy counts as old and without a
    // version.
    install("SCRIPT_VERSION = '1'", true, true);
    EXPECT_EQ(installer().summary(), head + "ancien (sans numéro de version) (version de l'app : 0.6.0)");
    install("SCRIPT_VERSION = \"0.6.0\"", true, false);
    // The previous install() wrote a token and this one does not remove it, so it has to be
    // deleted here.
    QFile::remove(folder + "/OrvaneBridge.token");
    EXPECT_EQ(installer().summary(), head + "0.6.0 (OrvaneBridge.token manquant) (version de l'app : 0.6.0)");

    QFile::remove(resources + "/RemoteScript/OrvaneBridge/OrvaneBridge.py");
    writeFile(AbletonUserLibrary::preferencesFolder(paths) + "/Live 12/Library.cfg",
              "<UserLibrary><ProjectPath Value=\"/Volumes/Music SSD/Live\"/></UserLibrary>");
    // Two conditions meet in one line: the disk is not mounted, so the installed script cannot be
    // looked at, and the program has no script of its own to compare.
    EXPECT_EQ(installer().summary(), "User Library : /Volumes/Music SSD/Live (Library.cfg de Live 12) — disque « Music "
                                     "SSD » non monté — Remote Script : version de l'app absent de l'app");
    // The path is placed under the test's own root, so creating this folder plays the mounting of
    // the disk. The Live folder on it is still missing, and the summary changes from a disk that
    // is not mounted to a folder that is not found.
    ASSERT_TRUE(QDir().mkpath(paths.system("/Volumes/Music SSD")));
    EXPECT_EQ(installer().summary(),
              "User Library : /Volumes/Music SSD/Live (Library.cfg de Live 12) — dossier introuvable");
}

} // namespace
