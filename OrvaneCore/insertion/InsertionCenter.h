#pragma once
// The single place through which the program acts on the DAW, and its journal: the status of the
// operation under way or of the last one, and the bounded, in-memory list of what the program
// did. One shared instance on the main thread; every window, menu, panel and hot key reaches it.

#include "OrvaneCore/insertion/InsertionLogEntry.h"
#include "OrvaneCore/insertion/InsertionStatus.h"
#include "OrvaneCore/model/LogLevel.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

class InsertionCenter : public QObject {
    Q_OBJECT

public:
    using Status = InsertionStatus;

    // Entries kept after a trim.
    static constexpr qsizetype maxEntries = 100000;
    // The journal window's rows.
    static constexpr qsizetype visibleEntryLimit = 2000;

    // Main thread only, like every member.
    InsertionCenter(platform::MainQueue& queue, platform::Clock& clock, QObject* parent = nullptr);

    const Status& status() const { return status_; }
    // Notifies only when the status changes.
    void setStatus(const Status& status);
    bool isBusy() const { return status_.isRunning(); }

    // Oldest first.
    const std::vector<InsertionLogEntry>& entries() const { return entries_; }
    // Appends one entry dated now; past maxEntries + 1000 entries, the oldest go in one step so
    // that maxEntries remain.
    void log(LogLevel level, const QString& message);
    // The last visibleEntryLimit entries, in journal order; valid until the journal next changes.
    std::span<const InsertionLogEntry> visibleEntries() const;
    // Empties the journal and forgets a finished outcome; a running status stays, since it is
    // what keeps a second operation out.
    void clearLog();
    // Every entry as "[time] LEVEL message", one a line, with no line feed after the last.
    QString logText() const;

    // The file written by the last successful export.
    const std::optional<QUrl>& lastExport() const { return lastExport_; }
    void setLastExport(const std::optional<QUrl>& url);

    // Report export
    // Writes one report on the Desktop, or where the user chooses when the Desktop is refused,
    // and reports the outcome in the journal and a toast; a failure also goes to the status
    // unless an operation is running, since an export must never end one.
    void exportText(const QString& text, const QString& fileBase, const QString& label);
    // Exports the whole journal as it stands now; returns at once.
    void exportLog();
    // The same export of a journal text, its number of entries and the program's name.
    void exportJournal(const QString& text, qsizetype count, const QString& appName);
    // The driver's language summary of the running DAW, computed on a worker; `done` runs on
    // the main thread.
    void dawLanguageSummary(std::function<void(const QString&)> done);
    // Exports the driver's diagnostic of the running DAW under the common header; returns at once.
    void exportDiagnostic();
    void clearLastExport();

    static InsertionCenter& shared();
    static std::unique_ptr<InsertionCenter> makeShared();

signals:
    void statusChanged();
    void entriesChanged();
    void lastExportChanged();

private:
    platform::MainQueue& queue_;
    platform::Clock& clock_;

    Status status_;
    std::vector<InsertionLogEntry> entries_;
    std::optional<QUrl> lastExport_;
};

} // namespace orvane
