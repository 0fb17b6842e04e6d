/*
 * Keeps the journal, the status of the current or last operation, and the last exported file, and
 * signals their changes to whatever displays them. setStatus and setLastExport signal only when
 * the value differs, while log signals at each append and again after a trim. Methods that change
 * this state assert the main thread.
 */
#include "OrvaneCore/insertion/InsertionCenter.h"

#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/FrenchDate.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"

#include <QStringList>

namespace orvane {

namespace {

// The journal overshoots its bound by this much before a trim, so entries move once per 1001 appends.
constexpr qsizetype trimSlack = 1000;

} // namespace

InsertionCenter::InsertionCenter(platform::MainQueue& queue, platform::Clock& clock, PluginVariantStore& variants,
                                 PluginTypeOverrideStore& typeOverrides, AccessibilityPermission& permission,
                                 DAWWarningCenter& warnings, ToastController* toasts, QObject* parent)
    : QObject(parent), queue_(queue), clock_(clock), variants_(variants), typeOverrides_(typeOverrides),
      permission_(permission), warnings_(warnings), toasts_(toasts) {}

void InsertionCenter::setStatus(const Status& status) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged();
}

void InsertionCenter::log(LogLevel level, const QString& message) {
    Q_ASSERT(platform::MainThread::isCurrent());
    entries_.push_back(InsertionLogEntry{QUuid::createUuid(), clock_.date(), level, message});
    emit entriesChanged();
    const auto count = qsizetype(entries_.size());
    // With 101000 entries nothing is removed; the next append makes 101001, so the oldest 1001 go
    // and 100000 remain.
    if (count > maxEntries + trimSlack) {
        entries_.erase(entries_.begin(), entries_.begin() + (count - maxEntries));
        emit entriesChanged();
    }
}

std::span<const InsertionLogEntry> InsertionCenter::visibleEntries() const {
    const std::span<const InsertionLogEntry> all(entries_);
    // The size is tested first because last() requires at least that many elements. The span
    // points into the vector's storage, which an append may reallocate and a trim shifts.
    return all.size() < std::size_t(visibleEntryLimit) ? all : all.last(std::size_t(visibleEntryLimit));
}

void InsertionCenter::clearLog() {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (!entries_.empty()) {
        entries_.clear();
        emit entriesChanged();
    }
    // Tested even when the journal was already empty, so a finished outcome is still cleared;
    // setStatus does nothing if the status is idle already.
    if (!status_.isRunning())
        setStatus(Status::idle());
}

QString InsertionCenter::logText() const {
    QStringList lines;
    lines.reserve(qsizetype(entries_.size()));
    for (const InsertionLogEntry& entry : entries_)
        lines.append(QLatin1Char('[') + FrenchDate::time(entry.date) + QStringLiteral("] ") +
                     entry.level.rawValue().toUpper() + QLatin1Char(' ') + entry.message);
    // Joining puts line feeds between entries only, so an empty journal gives an empty text.
    return lines.join(QLatin1Char('\n'));
}

void InsertionCenter::setLastExport(const std::optional<QUrl>& url) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Only the URL is compared, so two exports in a row to the same file notify once.
    if (lastExport_ == url)
        return;
    lastExport_ = url;
    emit lastExportChanged();
}

InsertionCenter& InsertionCenter::shared() {
    return platform::SharedInstance<InsertionCenter>::get();
}

std::unique_ptr<InsertionCenter> InsertionCenter::makeShared() {
    return std::make_unique<InsertionCenter>(platform::MainQueue::shared(), platform::Clock::shared(),
                                             PluginVariantStore::shared(), PluginTypeOverrideStore::shared(),
                                             AccessibilityPermission::shared(), DAWWarningCenter::shared());
}

} // namespace orvane
