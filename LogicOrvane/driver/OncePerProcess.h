#pragma once
// The diagnostics written once per run of the program, by key: a caller writes its line only when
// its key is new. One process-wide instance under its own lock; any thread.

#include <QSet>
#include <QString>
#include <mutex>

namespace orvane::logic {

class OncePerProcess {
public:
    static OncePerProcess& shared();

    // True when the key was not there yet (it is now).
    bool insert(const QString& key);
    bool contains(const QString& key) const;

private:
    mutable std::mutex lock_;
    QSet<QString> keys_;
};

} // namespace orvane::logic
