/*
 * Installs, updates or repairs the script's folder in Live's User Library and reports the outcome
 * in the journal and, where the user should know, in an alert. installRemoteScriptIfNeeded
 * compares the app's script version with the installed one, then keeps the copy, adds a missing
 * token or replaces the whole folder. A replacement is built complete in a hidden sibling folder
 * and then takes the real name by rename, so the old copy stays in place until the new one is
 * whole. The helpers that write return a failure text or nothing, and the first failure ends the
 * work. summary() uses the same readers but changes nothing on disk.
 */
#include "AbletonOrvane/bridge/RemoteScriptInstaller.h"

#include "AbletonOrvane/bridge/BridgeToken.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "family/AppVersion.h"
#include "family/French.h"
#include "platform/AtomicFile.h"
#include "platform/LimitedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace orvane::live {

namespace {

using Style = platform::AlertRequest::Style;

// A symbolic link to a folder is removed as a link; following it would empty the folder it points
// to.
bool removeItem(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// 128 bits from the system's random source, as hexadecimal text.
QByteArray newToken() {
    // Four 32-bit words are 16 bytes, hence 32 hexadecimal digits, exactly
    // BridgeToken::minimumLength. Fewer words would give a token that BridgeToken::read refuses.
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toHex();
}

// A sibling name Live does not take for a script (hidden).
QString siblingName(const QString& folder, const char* kind) {
    // For a folder /a/Foo, kind "new" and random number 0x1a2b the result is /a/.Foo.new-1a2b.
    // Keeping the same parent matters because the renames that follow cannot cross from one file
    // system to another. The random part keeps leftovers of an interrupted run from blocking the
    // next one.
    return QFileInfo(folder).path() + QStringLiteral("/.%1.%2-%3")
                                          .arg(QFileInfo(folder).fileName(), QLatin1String(kind),
                                               QString::number(QRandomGenerator::system()->generate(), 16));
}

// Writes the token and makes it the user's alone; the folder holding it is private until then.
std::optional<QString> writeTokenFile(const QString& path, const QByteArray& token) {
    if (const auto failure = platform::AtomicFile::write(path, token + '\n'))
        return failure;
    // The file is read back through BridgeToken::read, so it must pass the same length and digit
    // checks as later reads. The line break added above is trimmed there, which lets the
    // comparison use the bare token.
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner) ||
        BridgeToken::read(path) != QString::fromLatin1(token))
        return QStringLiteral("%1 mal écrit").arg(BridgeToken::fileName());
    return std::nullopt;
}

// With no flags an existing file at `to` is replaced in one step, as by rename. The exchange flag
// instead needs both paths to exist. On failure errno holds the reason, which swapIn reads
// straight after the call.
bool moveOver(const QString& from, const QString& to, unsigned int flags = 0) {
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                       flags) == 0;
}

// The plural starts at two names: "a manquant", but "a, b manquants".
QString missingText(const QStringList& missing) {
    return missing.join(QStringLiteral(", ")) +
           (missing.size() >= 2 ? QStringLiteral(" manquants") : QStringLiteral(" manquant"));
}

} // namespace

RemoteScriptInstaller::RemoteScriptInstaller(QString resources, Journal journal, platform::Prompter& prompter,
                                             const platform::AppPaths& paths, CopyHook afterCopy)
    : resources_(std::move(resources)), journal_(std::move(journal)), prompter_(prompter), paths_(paths),
      afterCopy_(std::move(afterCopy)) {
    // Without a journal from the caller, messages go to the shared InsertionCenter, so the methods
    // below can call journal_ without testing it.
    if (!journal_)
        journal_ = [](LogLevel level, const QString& message) { InsertionCenter::shared().log(level, message); };
}

// Tries the three places in order and returns the first regular file: the nested script folder,
// the script folder directly under the resources, then the resources folder itself, which the
// empty name stands for.
std::optional<QString> RemoteScriptInstaller::resourceScriptFile(const QString& fileName) const {
    const QDir resources(resources_);
    for (const QString& folder :
         {QStringLiteral("RemoteScript/OrvaneBridge"), QStringLiteral("OrvaneBridge"), QString()}) {
        const QString path = resources.filePath(folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

// Finds the version by text alone, without running the script. The line SCRIPT_VERSION = "1.2.3"
// splits at its quotes into two or more pieces, of which the second is 1.2.3. The name must open
// the line, so an indented assignment is passed over, and a matching line without a quoted value
// lets the search go on. An unreadable file and one without such a line both give none.
std::optional<QString> RemoteScriptInstaller::scriptVersion(const QString& filePath) {
    const auto bytes = platform::LimitedFile::read(filePath, maxScriptBytes);
    if (!bytes)
        return std::nullopt;
    for (const QString& line : QString::fromUtf8(*bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("SCRIPT_VERSION")))
            continue;
        const QStringList pieces = line.split(QLatin1Char('"'), Qt::SkipEmptyParts);
        if (pieces.size() >= 2)
            return pieces[1];
    }
    return std::nullopt;
}

QString RemoteScriptInstaller::scriptFolder(const QString& userLibrary) {
    return QDir(userLibrary).filePath(QStringLiteral("Remote Scripts/") + folderName());
}

// Without the script file the folder counts as absent, whatever else it holds. With it, the files
// beside it are checked too; a token that exists but does not pass BridgeToken::read is listed as
// missing, so it gets replaced like an absent one.
RemoteScriptInstaller::Installed RemoteScriptInstaller::installed(const QString& userLibrary) {
    const QDir folder(scriptFolder(userLibrary));
    const QString script = folder.filePath(scriptFileName());
    if (!AbletonUserLibrary::itemExists(script))
        return {};
    Installed result;
    const auto version = scriptVersion(script);
    result.kind = version ? Installed::Kind::version : Installed::Kind::unversioned;
    result.version = version.value_or(QString());
    if (!AbletonUserLibrary::itemExists(folder.filePath(initFileName())))
        result.missing << initFileName();
    if (!BridgeToken::read(folder.filePath(BridgeToken::fileName())))
        result.missing << BridgeToken::fileName();
    return result;
}

// Fills a new folder with the two script files and a token. mkdir fails if the name is taken, so
// nothing existing is written over. A failure may leave the folder partly filled, and
// copyRemoteScript then removes it.
std::optional<QString> RemoteScriptInstaller::writeNewFolder(const QString& folder, const QString& previous) const {
    if (!QDir().mkdir(folder))
        return QStringLiteral("dossier %1 impossible à créer").arg(folder);
    // Noted before the folder is closed to others, so that the permissions the system gave the new
    // folder can be put back at the end.
    const QFile::Permissions normal = QFileInfo(folder).permissions();
    // Private while the token is written.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QDir target(folder);
    for (const QString& name : {initFileName(), scriptFileName()}) {
        const auto source = resourceScriptFile(name);
        if (!source)
            return name + QStringLiteral(" absent de l'app");
        const auto bytes = platform::LimitedFile::read(*source, maxScriptBytes);
        if (!bytes)
            return QStringLiteral("%1 illisible dans l'app").arg(name);
        if (const auto failure = platform::AtomicFile::write(target.filePath(name), *bytes))
            return failure;
        // Compares what is now on disk with the source bytes; a failed read gives none, which
        // differs too and so also ends the copy.
        if (platform::LimitedFile::read(target.filePath(name), maxScriptBytes) != bytes)
            return QStringLiteral("%1 mal copié").arg(name);
        // The hook runs after each file has been checked and can stop the installation by
        // returning a text, which is handled like any other failure.
        if (afterCopy_) {
            if (auto failure = afterCopy_(name))
                return failure;
        }
    }
    // A token already given to Live stays, so a running script keeps answering.
    const auto kept = BridgeToken::read(QDir(previous).filePath(BridgeToken::fileName()));
    // `previous` is the folder still in use, untouched at this point. A token there that is
    // missing or refused by the reader gives way to a new one.
    if (const auto failure =
            writeTokenFile(target.filePath(BridgeToken::fileName()), kept ? kept->toLatin1() : newToken()))
        return failure;
    // Opened again just before the swap, once the token file has its own owner-only permissions.
    QFile::setPermissions(folder, normal);
    return std::nullopt;
}

// On success nothing is left at `fresh`; on failure it still holds the new copy, never the old one.
std::optional<QString> RemoteScriptInstaller::swapIn(const QString& fresh, const QString& folder) const {
    // The same hook as for the files, called here with "swap" while the old folder is still in
    // place.
    if (afterCopy_) {
        if (auto failure = afterCopy_(QStringLiteral("swap")))
            return failure;
    }
    const QString misplaced = QStringLiteral("dossier %1 impossible à mettre en place").arg(folder);
    // On a first installation there is nothing to trade with, and an exchange would fail without a
    // second folder, so a plain rename does it.
    if (!AbletonUserLibrary::itemExists(folder))
        return QDir().rename(fresh, folder) ? std::nullopt : std::optional<QString>(misplaced);
    // The two folders trade places in one step, so a Live starting now loads the old script or
    // the new one, never none.
    if (moveOver(fresh, folder, RENAME_EXCHANGE)) {
        // After the trade the name `fresh` holds the old copy, which is what gets deleted here.
        // The result is ignored: the new script is already in place, and a leftover under a hidden
        // name does not undo that.
        removeItem(fresh);
        return std::nullopt;
    }
    // These three errors mean that the kernel or the file system does not offer the exchange.
    // Others, such as denied access, would stop the plain renames as well, so they end here with
    // both folders where they were.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return misplaced;
    // A file system that cannot trade them: the old copy steps aside only now that the new one is
    // whole, and comes back if the new one cannot take its place.
    const QString aside = siblingName(folder, "old");
    if (!QDir().rename(folder, aside))
        return QStringLiteral("ancien dossier %1 impossible à déplacer").arg(folder);
    // If this rename fails the old folder is given its name back, and the new copy stays at
    // `fresh` for the caller to remove. In this fallback the folder is briefly absent between the
    // two renames.
    if (!QDir().rename(fresh, folder)) {
        QDir().rename(aside, folder);
        return misplaced;
    }
    removeItem(aside);
    return std::nullopt;
}

// Replaces the whole folder, or creates it, in a fixed order: make the parent, build the new copy
// beside the target, swap. Files that were added by hand to the old folder are not carried over;
// of its contents the token alone is kept.
std::optional<QString> RemoteScriptInstaller::copyRemoteScript(const QString& userLibrary) const {
    const QString folder = scriptFolder(userLibrary);
    const QString parent = QFileInfo(folder).path();
    if (!QDir().mkpath(parent))
        return QStringLiteral("dossier %1 impossible à créer").arg(parent);

    const QString fresh = siblingName(folder, "new");
    auto failure = writeNewFolder(fresh, folder);
    if (!failure)
        failure = swapIn(fresh, folder);
    // Also reached when the folder could not be created; removeItem then finds nothing and its
    // result does not matter.
    if (failure)
        removeItem(fresh);
    return failure;
}

// Adds a token to a folder whose script stays as it is, leaving the other files alone. A new token
// is always made, since callers come here when the present one is missing or unusable.
std::optional<QString> RemoteScriptInstaller::writeMissingToken(const QString& folder) {
    // Written in a private folder beside it, then moved in by one rename: never readable by
    // others, never seen half written.
    const QString staging = siblingName(folder, "token");
    if (!QDir().mkdir(staging))
        return QStringLiteral("dossier %1 impossible à créer").arg(staging);
    QFile::setPermissions(staging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString staged = QDir(staging).filePath(BridgeToken::fileName());
    auto failure = writeTokenFile(staged, newToken());
    // The rename replaces an unusable token file already at the target. If it fails, the folder
    // keeps what it had.
    if (!failure && !moveOver(staged, QDir(folder).filePath(BridgeToken::fileName())))
        failure = QStringLiteral("%1 impossible à mettre en place dans %2").arg(BridgeToken::fileName(), folder);
    // Runs after success and failure alike, so a token that was not moved is deleted along with
    // its folder.
    removeItem(staging);
    return failure;
}

void RemoteScriptInstaller::showAlert(Style style, const QString& title, const QString& text) {
    platform::AlertRequest request;
    request.style = style;
    request.title = title;
    request.text = text;
    prompter_.alert(request);
}

// Shared by the full copy and the token repair. The journal line names the User Library, the alert
// the script folder inside it.
void RemoteScriptInstaller::reportCopyFailure(const QString& userLibrary, const QString& failure) {
    journal_(LogLevel::error, QStringLiteral("Copie du Remote Script dans %1 impossible : %2")
                                  .arg(QDir::toNativeSeparators(userLibrary), failure));
    showAlert(Style::Critical, QStringLiteral("Impossible d'installer le Remote Script OrvaneBridge"),
              QStringLiteral("Dossier : %1\n\n%2").arg(QDir::toNativeSeparators(scriptFolder(userLibrary)), failure));
}

// Checks the app's own script first, then the User Library, then the installed copy, and returns
// at the first answer that settles the matter. An up-to-date copy and a successful token repair
// are written to the journal alone; the other outcomes also raise an alert.
void RemoteScriptInstaller::installRemoteScriptIfNeeded() {
    const auto appScript = resourceScriptFile(scriptFileName());
    const auto appVersion = appScript ? scriptVersion(*appScript) : std::nullopt;
    // Without a version of its own the app has nothing to compare, so it stops before looking at
    // the library, and an installed script stays untouched.
    if (!appVersion) {
        journal_(LogLevel::error,
                 QStringLiteral("Remote Script OrvaneBridge absent de l'app : réinstallez AbletonOrvane."));
        showAlert(Style::Critical, QStringLiteral("Remote Script absent de l'app"),
                  QStringLiteral("Le script OrvaneBridge devrait être inclus dans AbletonOrvane. Réinstallez l'app."));
        return;
    }

    using Kind = AbletonUserLibrary::Location::Kind;
    const AbletonUserLibrary::Location location = AbletonUserLibrary::location(paths_);
    const QString path = QDir::toNativeSeparators(location.path);
    // The cases other than `found` return here, so the code after the switch can rely on a library
    // folder that exists.
    switch (location.kind) {
    case Kind::missing:
        journal_(LogLevel::warning,
                 QStringLiteral("User Library introuvable : %1 (%2). Rien n'a été copié.").arg(path, location.source));
        showAlert(Style::Warning, QStringLiteral("User Library de Live introuvable"),
                  QStringLiteral("Live indique ce dossier :\n%1\n(d'après %2), mais il n'existe pas.\n\nRien n'a été "
                                 "copié. Dans Live : Réglages (Settings) › Library, emplacement de la User Library, "
                                 "puis relance AbletonOrvane.")
                      .arg(path, location.source));
        return;
    case Kind::notFound: {
        const QString fallback = AbletonUserLibrary::defaultPath(paths_);
        journal_(LogLevel::warning,
                 QStringLiteral("User Library de Live introuvable (ni Library.cfg, ni %1).").arg(fallback));
        showAlert(Style::Warning, QStringLiteral("User Library de Live introuvable"),
                  QStringLiteral("Ni Library.cfg de Live, ni %1.\n\nLance Live une première fois (il crée sa User "
                                 "Library), puis relance AbletonOrvane.")
                      .arg(fallback));
        return;
    }
    case Kind::volumeNotMounted:
        journal_(LogLevel::warning, QStringLiteral("User Library sur le disque %1 non monté (%2, %3) : Remote Script "
                                                   "non vérifié, rien n'a été copié.")
                                        .arg(French::quoted(location.volume), path, location.source));
        showAlert(Style::Warning, QStringLiteral("Le disque %1 n'est pas monté").arg(French::quoted(location.volume)),
                  QStringLiteral("La User Library de Live est sur ce disque :\n%1\n(d'après %2)\n\nRien n'a été copié "
                                 "ailleurs. Branche le disque, puis relance AbletonOrvane : le Remote Script "
                                 "OrvaneBridge sera vérifié et installé si besoin.")
                      .arg(path, location.source));
        return;
    case Kind::found:
        break;
    }

    const Installed current = installed(location.path);
    // An absent script and one without a version number both count as older, which leads to the
    // full copy. With 0.6.0 in the app, an installed 0.4.1 is less and gets replaced, 0.6.0 is
    // equal, and 0.7.0 is greater and stays.
    const std::strong_ordering order = current.kind == Installed::Kind::version
                                           ? family::AppVersion::compare(current.version, *appVersion)
                                           : std::strong_ordering::less;
    // A copy that is not older keeps its script, never downgraded; only the program's own version
    // gets its __init__.py back (a newer script's may differ).
    if (order == std::strong_ordering::greater ||
        (order == std::strong_ordering::equal && !current.missing.contains(initFileName()))) {
        const QString folder = QDir::toNativeSeparators(scriptFolder(location.path));
        if (!current.missing.contains(BridgeToken::fileName())) {
            journal_(LogLevel::info, QStringLiteral("Remote Script OrvaneBridge %1 à jour dans %2 (%3).")
                                         .arg(current.version, path, location.source));
        } else if (const auto failure = writeMissingToken(scriptFolder(location.path))) {
            reportCopyFailure(location.path, *failure);
        } else {
            // The script reads its token at every request: Live need not restart.
            journal_(LogLevel::success, QStringLiteral("Remote Script OrvaneBridge réparé (%1 manquant écrit, version "
                                                       "%2 conservée) dans %3 (%4).")
                                            .arg(BridgeToken::fileName(), current.version, folder, location.source));
        }
        return;
    }

    // Reached for an absent, unversioned or older copy, and for the same version lacking its init
    // file. In that last case the whole folder is written again, which also restores a missing
    // token.
    if (const auto failure = copyRemoteScript(location.path)) {
        reportCopyFailure(location.path, *failure);
        return;
    }
    // One wording serves both the journal and the alert title. Examples: "installé (version
    // 0.6.0)", "réparé (a manquant, version 0.6.0)", "mis à jour (0.4.1 → 0.6.0)". Absent is
    // tested first because its order is `less` as well and it would otherwise read as an update.
    QString verb;
    if (current.kind == Installed::Kind::absent)
        verb = QStringLiteral("installé (version %1)").arg(*appVersion);
    else if (order == std::strong_ordering::equal)
        verb = QStringLiteral("réparé (%1, version %2)").arg(missingText(current.missing), *appVersion);
    else
        verb = QStringLiteral("mis à jour (%1 → %2)")
                   .arg(current.kind == Installed::Kind::version ? current.version
                                                                 : QStringLiteral("ancien (sans numéro de version)"),
                        *appVersion);
    const QString folder = QDir::toNativeSeparators(scriptFolder(location.path));
    journal_(LogLevel::success,
             QStringLiteral("Remote Script OrvaneBridge %1 dans %2 (%3).").arg(verb, folder, location.source));
    showAlert(Style::Informational, QStringLiteral("Remote Script OrvaneBridge ") + verb,
              QStringLiteral("Copié dans :\n%1\n\nQuitte et relance Live, puis Réglages (Settings) › Tempo & MIDI › "
                             "Surface de contrôle (Control Surface) = OrvaneBridge, Entrée (Input) et Sortie (Output) "
                             ": Aucun (None).")
                  .arg(folder));
}

// Describes the present state in one line, read afresh from disk at each call, without journal
// entry, alert or repair. A script missing from the app does not stop it; the version is then
// replaced by words.
QString RemoteScriptInstaller::summary() const {
    const auto appScript = resourceScriptFile(scriptFileName());
    const QString appVersion =
        (appScript ? scriptVersion(*appScript) : std::nullopt).value_or(QStringLiteral("absent de l'app"));
    using Kind = AbletonUserLibrary::Location::Kind;
    const AbletonUserLibrary::Location location = AbletonUserLibrary::location(paths_);
    const QString path = QDir::toNativeSeparators(location.path);
    switch (location.kind) {
    case Kind::found: {
        const Installed current = installed(location.path);
        QString status = current.kind == Installed::Kind::absent ? QStringLiteral("absent")
                         : current.kind == Installed::Kind::unversioned
                             ? QStringLiteral("ancien (sans numéro de version)")
                             : current.version;
        // A copy with gaps shows them after its version, as in "0.6.0 (a, b manquants)".
        if (current.kind != Installed::Kind::absent && !current.missing.isEmpty())
            status += QStringLiteral(" (%1)").arg(missingText(current.missing));
        return QStringLiteral(
                   "User Library : %1 (%2) — Remote Script OrvaneBridge installé : %3 (version de l'app : %4)")
            .arg(path, location.source, status, appVersion);
    }
    // The installed script cannot be read while its disk is away, so the app's version is the one
    // given.
    case Kind::volumeNotMounted:
        return QStringLiteral("User Library : %1 (%2) — disque %3 non monté — Remote Script : version de l'app %4")
            .arg(path, location.source, French::quoted(location.volume), appVersion);
    case Kind::missing:
        return QStringLiteral("User Library : %1 (%2) — dossier introuvable").arg(path, location.source);
    // Leaves the switch for the closing text, the one answer that names the default path instead
    // of a location found.
    case Kind::notFound:
        break;
    }
    return QStringLiteral("User Library introuvable (ni Library.cfg, ni %1)")
        .arg(QDir::toNativeSeparators(AbletonUserLibrary::defaultPath(paths_)));
}

} // namespace orvane::live
