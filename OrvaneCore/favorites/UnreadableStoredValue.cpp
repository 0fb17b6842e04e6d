/*
 * Marking a value undecodable arms one copy: the next call before a save puts the old value under
 * a second key and journals it, and later calls do nothing until it is marked again.
 */
#include "OrvaneCore/favorites/UnreadableStoredValue.h"

#include "OrvaneCore/model/Journal.h"

#include <utility>

namespace orvane {

UnreadableStoredValue::UnreadableStoredValue(platform::UserDefaults& defaults, QString key, QString warning,
                                             Journal journal)
    : defaults_(defaults), key_(std::move(key)), warning_(std::move(warning)), journal_(std::move(journal)) {}

UnreadableStoredValue::Journal UnreadableStoredValue::sharedJournal() {
    return [](LogLevel level, const QString& message) { orvane::Journal::shared().log(level, message); };
}

QString UnreadableStoredValue::asideKey(const QString& key) {
    return key + QStringLiteral(".illisible");
}

void UnreadableStoredValue::keepBeforeSave() {
    if (!pending_)
        return;
    pending_ = false;
    // Reads the key only now, so the caller must write its new value afterwards, or the copy would
    // hold that one.
    defaults_.set(asideKey(key_), defaults_.object(key_));
    // Calling an empty std::function would throw.
    if (journal_)
        journal_(LogLevel::warning, warning_);
}

} // namespace orvane
