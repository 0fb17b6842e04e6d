#include "platform/ax/AttributeName.h"

#include <QHash>

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace orvane::platform::ax {

namespace {

struct Table {
    std::shared_mutex mutex;
    QHash<QString, AttributeName::Id> ids;
    // How many names are interned: a list resolved with a name missing is resolved again once
    // this has grown.
    std::atomic<qsizetype> size{0};

    Table() {
        for (const char* name : {"AXChildren", "AXParent", "AXRole"})
            ids.insert(QString::fromLatin1(name), AttributeName::Id(ids.size() + 1));
        size = ids.size();
    }
};

Table& table() {
    static Table instance;
    return instance;
}

} // namespace

AttributeName::Id AttributeName::intern(const QString& name) {
    Table& names = table();
    {
        std::shared_lock lock(names.mutex);
        if (const auto found = names.ids.constFind(name); found != names.ids.cend())
            return *found;
    }
    std::unique_lock lock(names.mutex);
    // Another thread may have taken it between the two locks.
    if (const auto found = names.ids.constFind(name); found != names.ids.cend())
        return *found;
    const Id id = Id(names.ids.size() + 1);
    names.ids.insert(name, id);
    names.size = names.ids.size();
    return id;
}

AttributeName::Id AttributeName::find(const QString& name) {
    Table& names = table();
    std::shared_lock lock(names.mutex);
    return names.ids.value(name, none);
}

const std::vector<AttributeName::Id>& AttributeName::findAll(const QStringList& names) {
    struct Resolved {
        QStringList names;
        std::vector<Id> ids;
        // The table's size when a name was missing, else -1.
        qsizetype missingAt = -1;
    };
    thread_local Resolved last;
    const qsizetype size = table().size;
    if (names.isSharedWith(last.names) && names.size() == last.names.size() &&
        (last.missingAt < 0 || last.missingAt == size))
        return last.ids;
    last.names = names;
    last.ids.clear();
    last.ids.reserve(size_t(names.size()));
    last.missingAt = -1;
    for (const QString& name : names) {
        last.ids.push_back(find(name));
        if (last.ids.back() == none)
            last.missingAt = size;
    }
    return last.ids;
}

} // namespace orvane::platform::ax
