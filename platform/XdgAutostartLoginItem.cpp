/*
 * Keeps the login state in one desktop entry file and nowhere else, so status() reads that file
 * afresh on each call. Registering encodes the program in two layers, first with quotedArgument
 * and then with the string escapes; status() undoes them in reverse, with entryValue and then
 * programOf. The two halves must change together, or entries written here are no longer understood
 * here.
 */
#include "platform/XdgAutostartLoginItem.h"

#include "platform/AtomicFile.h"
#include "platform/LimitedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>

namespace orvane::platform {

namespace {

constexpr qint64 maxEntryBytes = 64 * 1024;
const QString loginArgument = QStringLiteral("--login-item");

// The value of `key` in the [Desktop Entry] group, with the string escapes undone.
std::optional<QString> entryValue(const QString& text, const QString& key) {
    bool inGroup = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // Judged anew at each header, so an Exec or Hidden in a later group such as [Desktop
            // Action New] is not taken for the entry's own.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup || !line.startsWith(key))
            continue;
        const QString rest = line.mid(key.size()).trimmed();
        // So far the key matched only as a prefix: for Exec, a line ExecStart=x leaves Start=x and
        // is passed over.
        if (!rest.startsWith(u'='))
            continue;
        QString value;
        const QString escaped = rest.mid(1).trimmed();
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // Other escaped characters stand for themselves, so a doubled backslash gives one; a
            // lone backslash at the end is kept.
            if (escaped[i] == u'\\' && i + 1 < escaped.size()) {
                const QChar next = escaped[++i];
                value += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
            } else {
                value += escaped[i];
            }
        }
        return value;
    }
    return std::nullopt;
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString autostartFolder, QString identifier, QString name,
                                             QString executable, Workspace& workspace)
    : folder_(std::move(autostartFolder)), identifier_(std::move(identifier)), name_(std::move(name)),
      executable_(std::move(executable)), workspace_(workspace) {}

QString XdgAutostartLoginItem::entryPath() const {
    return QDir(folder_).filePath(identifier_ + QStringLiteral(".desktop"));
}

QString XdgAutostartLoginItem::defaultFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

LoginItemStatus XdgAutostartLoginItem::status() const {
    const auto bytes = LimitedFile::read(entryPath(), maxEntryBytes);
    if (!bytes)
        return LoginItemStatus::notRegistered;
    const QString text = QString::fromUtf8(*bytes);
    const auto hidden = entryValue(text, QStringLiteral("Hidden"));
    const auto exec = entryValue(text, QStringLiteral("Exec"));
    // Only the exact text true hides the entry. Without an Exec there is nothing to start, so that
    // counts as not registered too.
    if ((hidden && *hidden == QLatin1String("true")) || !exec)
        return LoginItemStatus::notRegistered;
    const QFileInfo program(programOf(*exec));
    return program.isFile() && program.isExecutable() ? LoginItemStatus::enabled : LoginItemStatus::notFound;
}

std::optional<FileWriteError> XdgAutostartLoginItem::registerItem() {
    if (!QDir().mkpath(folder_))
        return FileWriteError{errno ? errno : EACCES, folder_, {}};
    // The Exec value is a string value too: its backslashes are escaped once more.
    QString exec = quotedArgument(executable_) + u' ' + loginArgument;
    // Must follow the quoting, as it is undone first on reading. For /opt/a$b the quoting gives
    // "/opt/a\$b" and the file holds "/opt/a\\$b"; entryValue brings back the former and programOf
    // gives /opt/a$b.
    exec.replace(u'\\', QStringLiteral("\\\\"));
    QString name = name_;
    // Backslashes go first: the other way round, the backslash put in for a line break would
    // itself be doubled.
    name.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
    // Both texts go in through one arg() call, so a %2 within the name is not taken for a place
    // marker.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                                         "X-GNOME-Autostart-enabled=true\nNoDisplay=true\n")
                              .arg(name, exec);
    if (const auto error = AtomicFile::write(entryPath(), entry.toUtf8()))
        return FileWriteError{EIO, entryPath(), *error};
    return std::nullopt;
}

std::optional<FileWriteError> XdgAutostartLoginItem::unregisterItem() {
    // With no entry there is nothing to remove, so a second unregistering succeeds too.
    if (!QFileInfo::exists(entryPath()) || QFile::remove(entryPath()))
        return std::nullopt;
    return FileWriteError{errno ? errno : EACCES, entryPath(), {}};
}

void XdgAutostartLoginItem::openSystemSettings() {
    QDir().mkpath(folder_);
    workspace_.open(QUrl::fromLocalFile(folder_));
}

QString XdgAutostartLoginItem::quotedArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString escaped = argument;
    // A lone % starts a field code in Exec. It is not among the reserved characters, so /opt/50%
    // becomes /opt/50%% without quotes.
    escaped.replace(u'%', QStringLiteral("%%"));
    const bool needsQuotes =
        std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes)
        return escaped;
    QString quoted;
    for (const QChar c : escaped) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

// Scans up to the first space outside quotes; an unclosed quote takes in the rest of the value.
QString XdgAutostartLoginItem::programOf(const QString& exec) {
    QString program;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            program += exec[++i];
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u' ') {
            break;
        } else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
            program += exec[++i];
        } else {
            program += c;
        }
    }
    return program;
}

} // namespace orvane::platform
