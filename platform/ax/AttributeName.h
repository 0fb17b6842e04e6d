#pragma once
// Attribute names as numbers: each name some node has is interned once, and nodes keep and
// compare the numbers instead of the texts. A number stands for one name for the whole run.
// Only names a node takes are interned: a read of a name no node has finds none, so requests
// from other processes cannot grow the table.

#include <QString>
#include <QStringList>

#include <vector>

namespace orvane::platform::ax {

class AttributeName {
public:
    using Id = quint32;
    // The number of a name no node has.
    static constexpr Id none = 0;
    // Known from the start: the structural attributes every node answers.
    static constexpr Id children = 1;
    static constexpr Id parent = 2;
    static constexpr Id role = 3;

    // The number of `name`, taking the next one the first time.
    static Id intern(const QString& name);
    // The number of `name`, none when no node took it.
    static Id find(const QString& name);
    // The numbers of `names`, in order. The last list asked on each thread is remembered with
    // its numbers, so that a request asking the same list again (a snapshot's eleven names)
    // resolves none of them again. Valid until this thread's next call.
    static const std::vector<Id>& findAll(const QStringList& names);

    AttributeName() = delete;
};

} // namespace orvane::platform::ax
