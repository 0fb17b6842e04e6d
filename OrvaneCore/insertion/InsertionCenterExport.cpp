/*
 * Writes the journal and a diagnostic of the DAW to text files, on the Desktop or, when macOS
 * denies access to it, wherever the user chooses in a save panel. Both exports first collect their
 * DAW texts on a worker, then come back to exportText, which does the writing and records where
 * the file went. Failures go through one helper that leaves the status of a running insertion
 * alone. The journal can be exported with no DAW running, whereas the diagnostic needs one, along
 * with the accessibility permission if the driver requires it.
 */
#include "OrvaneCore/insertion/InsertionCenter.h"

#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DesktopSavePanel.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/services/DesktopExport.h"
#include "OrvaneCore/services/ToastController.h"
#include "family/French.h"
#include "platform/FileWriteError.h"
#include "platform/MainThread.h"
#include "platform/Worker.h"

#include <QFileInfo>
#include <QPointer>
#include <utility>

namespace orvane {

namespace {

void reportExportFailure(InsertionCenter& center, const QString& message) {
    center.log(LogLevel::error, message);
    // While an insertion runs, the status belongs to it; the export failure then shows only in the
    // journal and the toast.
    if (!center.isBusy())
        center.setStatus(InsertionCenter::Status::failure(message));
    center.showToast(ToastStyle::error, message);
}

// Where the report went; none when the user cancelled the save panel. Throws
// platform::FileWriteError.
std::optional<QUrl> writeReport(InsertionCenter& center, const QString& text, const QString& name) {
    try {
        return DesktopExport::write(text, name);
    } catch (const platform::FileWriteError& error) {
        // Only a refused permission leads to the save panel. Any other write error goes up to
        // exportText, which reports it.
        if (!DesktopExport::isPermissionDenied(error))
            throw;
    }
    center.log(LogLevel::warning, QString::fromUtf8("Accès au Bureau refusé par macOS : choix de l'emplacement…"));
    // The panel needs a bare file name, so the folder is dropped from the unique Desktop location.
    const QString proposed =
        QFileInfo(DesktopExport::uniqueURL(name, DesktopExport::desktopDirectory()).toLocalFile()).fileName();
    auto chosen = DesktopSavePanel::save(text, proposed);
    if (!chosen)
        center.log(LogLevel::info, QStringLiteral("Export annulé."));
    return chosen;
}

} // namespace

// Runs entirely on the main thread, since it may have to show the save panel.
void InsertionCenter::exportText(const QString& text, const QString& fileBase, const QString& label) {
    Q_ASSERT(platform::MainThread::isCurrent());
    std::optional<QUrl> written;
    try {
        written = writeReport(*this, text, DesktopExport::fileName(fileBase, clock_.date()));
    } catch (const platform::FileWriteError& error) {
        reportExportFailure(*this, QStringLiteral("Échec de l'export : %1").arg(error.description()));
        return;
    }
    // The user cancelled: writeReport has logged it, and the last export keeps its earlier value.
    if (!written)
        return;
    setLastExport(*written);
    const QString message = DesktopExport::exportedSentence(label, *written);
    log(LogLevel::success, message);
    showToast(ToastStyle::success, message);
}

void InsertionCenter::exportLog() {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Text and count are taken together, before the wait for the language, so that entries added
    // meanwhile cannot make the title disagree with the body.
    exportJournal(logText(), qsizetype(entries_.size()), Orvane::appName());
}

void InsertionCenter::exportJournal(const QString& text, qsizetype count, const QString& appName) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // The answer comes later from a worker, hence the guarded pointer: if the centre is gone by
    // then, nothing is written.
    dawLanguageSummary([self = QPointer(this), text, count, appName](const QString& language) {
        if (!self)
            return;
        const QString title = QStringLiteral("%1 — journal d'insertion (%2 %3)")
                                  .arg(appName, QString::number(count), Plural::word(count, QStringLiteral("entrée")));
        // An empty journal still produces a file, with a line saying so.
        const QString body = text.isEmpty() ? QStringLiteral("(journal vide)") : text;
        self->exportText(DesktopExport::header(title, language, self->clock_.date()) + body + QLatin1Char('\n'),
                         appName + QStringLiteral("-journal"), QStringLiteral("Journal"));
    });
}

// Asks the driver on a worker and hands the answer to done. If the driver throws, done receives
// the description of the error as its text, so the journal export goes ahead.
void InsertionCenter::dawLanguageSummary(std::function<void(const QString&)> done) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const auto application = driver->runningApplication();
    // With no DAW running the driver is still asked, with no process identifier.
    const std::optional<qint64> pid =
        application ? std::optional<qint64>(application->processIdentifier()) : std::nullopt;
    // Read here, on the main thread, and passed to the worker as a plain value.
    const bool granted = permission_.isTrusted();
    platform::Worker::runLong(
        this, [driver, pid, granted] { return driver->languageSummary(pid, granted); },
        [done = std::move(done)](platform::WorkOutcome<QString> summary) {
            done(summary.isSuccess() ? summary.value() : platform::Worker::describe(summary.error()));
        },
        queue_);
}

void InsertionCenter::exportDiagnostic() {
    Q_ASSERT(platform::MainThread::isCurrent());
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const bool needsAccessibility = driver->requiresAccessibility();
    AccessibilityPermission& permission = permission_;
    // Checked before looking for the DAW, so a missing permission is reported first and its
    // settings are opened.
    if (needsAccessibility && !permission.isTrusted()) {
        reportExportFailure(*this, QStringLiteral("Autorisation %1 requise pour le diagnostic.")
                                       .arg(French::quoted(permission.settingName())));
        permission.openSettings();
        return;
    }
    const auto application = driver->runningApplication();
    if (!application) {
        reportExportFailure(*this, driver->notRunningMessage());
        return;
    }
    // The worker receives the identifier alone, not the application object.
    const qint64 pid = application->processIdentifier();
    // Can be false at this point when the driver does not require accessibility, so it is passed
    // on rather than assumed.
    const bool trusted = permission.isTrusted();
    showToast(ToastStyle::running, (needsAccessibility ? QStringLiteral("Export de l'arbre d'accessibilité %1…")
                                                       : QStringLiteral("Export du diagnostic %1…"))
                                       .arg(French::de(driver->shortName())));
    platform::Worker::runLong(
        this,
        [driver, pid, trusted] {
            // Both texts come from one job: if either call throws, neither is exported, and the
            // callback below reports the error.
            QString language = driver->languageSummary(pid, trusted);
            return std::pair(std::move(language), driver->diagnosticReport(pid));
        },
        [this, driver, needsAccessibility](platform::WorkOutcome<std::pair<QString, QString>> texts) {
            if (!texts.isSuccess()) {
                reportExportFailure(*this, platform::Worker::describe(texts.error()));
                return;
            }
            // The language goes into the header, the report after it. The date is that of the
            // writing, not of the request.
            const QString text = DesktopExport::header(driver->diagnosticTitle(), texts.value().first, clock_.date()) +
                                 texts.value().second + QLatin1Char('\n');
            exportText(text, driver->diagnosticFileBaseName(),
                       needsAccessibility ? QStringLiteral("Diagnostic AX") : QStringLiteral("Diagnostic"));
        },
        queue_);
}

void InsertionCenter::clearLastExport() {
    setLastExport(std::nullopt);
}

} // namespace orvane
