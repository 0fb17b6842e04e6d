#pragma once
// A user-defaults value that a store could not decode. The store starts empty and overwrites the
// value at its first save; this keeps the old value under "<key>.illisible" just before that save,
// with one journal line, so that one hand-edited element does not cost the user all the rest.

#include "OrvaneCore/model/LogLevel.h"
#include "platform/UserDefaults.h"

#include <QString>
#include <functional>

namespace orvane {

class UnreadableStoredValue {
public:
    using Journal = std::function<void(LogLevel, const QString&)>;

    // `warning` is the journal line written with the copy; an empty journal writes none.
    UnreadableStoredValue(platform::UserDefaults& defaults, QString key, QString warning, Journal journal);

    // The shared journal (Journal::shared()), reached at each line, so that no store needs it
    // installed first.
    static Journal sharedJournal();

    // "favoriteGroups" gives "favoriteGroups.illisible".
    static QString asideKey(const QString& key);

    // The stored value did not decode: the next keepBeforeSave() copies it.
    void markUnreadable() { pending_ = true; }
    // Called before every save over the key; copies the stored value unchanged, once.
    void keepBeforeSave();

private:
    platform::UserDefaults& defaults_;
    QString key_;
    QString warning_;
    Journal journal_;
    bool pending_ = false;
};

} // namespace orvane
