/*
 * Writes a French plain-text report on the Hub and its family, and saves it. The text relies on
 * the last scan and the settings in memory and starts no new scan, but capture records are read
 * afresh. Saving tries the Desktop first, under a free name, and falls back to a save panel. The
 * outcome is posted as a message, unless the panel is cancelled.
 */
#include "OrvaneHub/HubModel.h"

#include "family/AppLocation.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>

namespace orvane::hub {

using family::AppCopy;
using Level = HubMessage::Level;
using platform::LoginItemStatus;

namespace {

// Day/month/year then time, as French dates are written.
QString diagnosticDate(const QDateTime& date) {
    return date.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString yesNo(bool value) {
    return value ? QStringLiteral("oui") : QStringLiteral("non");
}

QString loginItemText(LoginItemStatus status) {
    switch (status) {
    case LoginItemStatus::notRegistered:
        return QStringLiteral("désactivé");
    case LoginItemStatus::enabled:
        return QStringLiteral("activé");
    case LoginItemStatus::requiresApproval:
        return QStringLiteral("en attente d'accord dans Réglages Système");
    case LoginItemStatus::notFound:
        return QStringLiteral("désactivé (introuvable pour macOS)");
    }
    // Reached only by a value outside the cases above; having no default label lets a compiler
    // warn when a new status is not handled.
    return QStringLiteral("état inconnu");
}

} // namespace

QString HubModel::runningCopiesSummary(const std::vector<family::RunningCopy>& copies) {
    if (copies.empty())
        return QStringLiteral("non");
    QStringList parts;
    // The three values go into a single arg call, which fills the markers in one pass, so a path
    // containing %1 stays intact. A copy without a URL is still listed, as pid 412, its
    // identifier, then "chemin inconnu".
    for (const family::RunningCopy& copy : copies)
        parts.append(QStringLiteral("pid %1, %2, %3")
                         .arg(QString::number(copy.pid), copy.bundleIdentifier,
                              copy.url ? copy.url->toLocalFile() : QStringLiteral("chemin inconnu")));
    return parts.join(QStringLiteral(" ; "));
}

QString HubModel::diagnosticText() const {
    // If either key is missing, the heading shows a question mark in its place.
    const auto version = mainBundle_.bundle.string(QStringLiteral("CFBundleShortVersionString"));
    const auto build = mainBundle_.bundle.string(QStringLiteral("CFBundleVersion"));
    const family::AppLocation hubLocation(QUrl::fromLocalFile(hubPath()), paths_);
    QStringList lines{
        QStringLiteral("OrvaneHub %1 (build %2) — diagnostic du %3")
            .arg(version.value_or(QStringLiteral("?")), build.value_or(QStringLiteral("?")),
                 diagnosticDate(clock_.date())),
        QStringLiteral("Linux : ") + system_.description(),
        QStringLiteral("Hub lancé depuis : %1 (%2)").arg(hubPath(), hubLocation.label()),
        QStringLiteral("Mode automatique : ") + (autoMode_ ? QStringLiteral("activé") : QStringLiteral("désactivé")),
        QStringLiteral("Réglage « Ouvrir aussi le DAW au clic » : ") + yesNo(openDAWOnClick_),
        QStringLiteral("Quand un DAW se ferme : ") + dawQuitAction_.title(),
        QStringLiteral("Ouvrir avec le Mac : ") + loginItemText(loginItemStatus_),
        QStringLiteral("Lancé avec le Mac (ce lancement) : ") + yesNo(isLoginLaunch_),
        QString(),
    };
    // Unreleased members are reported too, marked as such, unlike in installedStatuses.
    for (const family::MemberStatus& status : statuses_) {
        const family::FamilyMember& member = status.member;
        lines.append(QStringLiteral("== %1 ↔ %2%3")
                         .arg(member.dawName, member.appName,
                              member.isReleased ? QString() : QStringLiteral(" (app pas encore distribuée)")));
        lines.append(QStringLiteral("Identifiants du DAW : %1 ; app : %2")
                         .arg(member.dawBundleIdentifiers.join(QStringLiteral(", ")), member.appBundleIdentifier));
        if (status.dawCopies.empty())
            lines.append(QStringLiteral("DAW : aucune copie installée"));
        // Asked once for the whole list, then matched by value; if dawCopy gives none, no line
        // carries the mark.
        const auto used = dawCopy(status);
        for (const AppCopy& copy : status.dawCopies)
            lines.append(QStringLiteral("DAW : ") + copy.longLabel() +
                         (used && copy == *used ? QStringLiteral(" ← utilisée") : QString()));
        // Listed apart from the mark above, so a difference between the chosen copy and the one in
        // use can be seen.
        const auto preferred = preferredDAWCopyPath(member);
        lines.append(QStringLiteral("Copie du DAW : ") + (preferred
                                                              ? QStringLiteral("choisie par clic droit : ") + *preferred
                                                              : QStringLiteral("automatique")));
        lines.append(QStringLiteral("DAW ouvert : ") + runningCopiesSummary(status.runningDAW));
        if (status.appCopies.empty())
            lines.append(QStringLiteral("App : aucune copie"));
        // Copies outside Applications are listed as well, with the note that the app is never
        // launched from there.
        for (const AppCopy& copy : status.appCopies)
            lines.append(QStringLiteral("App : %1 — %2")
                             .arg(copy.longLabel(), copy.location.isApplications()
                                                        ? QStringLiteral("utilisable")
                                                        : QStringLiteral("jamais lancée d'ici")));
        lines.append(QStringLiteral("App ouverte : ") + runningCopiesSummary(status.runningApp));
        // Uses read rather than activeCapture, so that a record left by an ended process shows
        // too. If the record says pid 300 and only pid 412 runs, the line is marked as an old
        // instance.
        if (const auto record = captureActivity_.read(member.appBundleIdentifier)) {
            const bool current = std::any_of(status.runningApp.begin(), status.runningApp.end(),
                                             [&](const family::RunningCopy& copy) { return copy.pid == record->pid; });
            lines.append(QStringLiteral("État de capture écrit par l'app : pid %1%2, capture %3%4, mis à jour %5")
                             .arg(QString::number(record->pid),
                                  current ? QString() : QStringLiteral(" (ancienne instance, ignoré)"),
                                  record->captureRunning ? QStringLiteral("en cours") : QStringLiteral("aucune"),
                                  record->label ? QStringLiteral(" (%1)").arg(*record->label) : QString(),
                                  diagnosticDate(record->updated)));
        }
        if (const QString why = explanation(status); !why.isEmpty())
            lines.append(QStringLiteral("→ ") + why);
        lines.append(QString());
    }
    return lines.join(u'\n');
}

void HubModel::exportDiagnostic() {
    // Built once, so the Desktop attempt and the save panel write the same content.
    const QByteArray report = diagnosticText().toUtf8();
    // The quotes keep the h literal; bare, it would be read as the hour again. A report made at
    // 14:05 ends in 14h05.
    const QString base = QStringLiteral("OrvaneHub-diagnostic-") +
                         clock_.date().toLocalTime().toString(QStringLiteral("yyyy-MM-dd-HH'h'mm"));
    const QDir desktop(paths_.desktop);
    // The result is not tested here: a folder that cannot be used shows up as a failed create
    // below, which leads to the save panel.
    QDir().mkpath(paths_.desktop);
    // Never replaces a file: a name taken meanwhile moves on to the next number.
    QString name;
    std::optional<platform::FileWriteError> failure;
    // If two reports from the same minute exist, n = 1 (no number) and n = 2 are passed over and
    // the third gets " (3)" before its suffix.
    for (int n = 1;; ++n) {
        name = n == 1 ? base + QStringLiteral(".txt") : QStringLiteral("%1 (%2).txt").arg(base).arg(n);
        if (QFileInfo::exists(desktop.filePath(name)))
            continue;
        failure = platform::AtomicFile::create(desktop.filePath(name), report);
        // The name can be taken between the exists test and create; EEXIST then moves on to the
        // next number. Another error ends the loop, as a new number would not make the folder
        // writable.
        if (!failure || failure->code != EEXIST)
            break;
    }
    if (!failure) {
        post(Level::info, QStringLiteral("Diagnostic enregistré sur le Bureau : ") + name);
        return;
    }
    platform::SavePanelRequest request;
    request.directory = paths_.desktop;
    // The panel proposes the last name tried on the Desktop.
    request.suggestedName = name;
    request.allowedSuffixes = {QStringLiteral("txt")};
    const auto chosen = prompter_.savePanel(request);
    // Cancelling is a choice, not a failure, so nothing is posted.
    if (!chosen || chosen->isEmpty())
        return;
    // The chosen path is used as given, with no search for a free number.
    if (const auto error = platform::AtomicFile::write(*chosen, report))
        post(Level::error, QStringLiteral("Impossible d'enregistrer le diagnostic : ") + *error);
    else
        post(Level::info, QStringLiteral("Diagnostic enregistré : ") + *chosen);
}

} // namespace orvane::hub
