#pragma once
// The keys of every record of one list of plug-ins, in its order: component keys, and family and
// manufacturer numbers with the family keys and names they stand for. The library's readers count families and look up
// keys here instead of parsing names again at every read; of() makes them once per list.

#include "OrvaneCore/model/AudioPlugin.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

class PluginListKeys {
public:
    // Computed from the records, native keys with the current driver's prefix.
    explicit PluginListKeys(const QList<AudioPlugin>& plugins);
    // The same from each record's component and family key, made beforehand (on several threads)
    // with the native key prefix read before them; no prefix without a native device.
    PluginListKeys(const QList<AudioPlugin>& plugins, QStringList componentKeys, const QStringList& familyKeys,
                   std::optional<QString> nativePrefix);
    // The keys of `rows` of the list `from` was made for, in that order, without computing any.
    PluginListKeys(const PluginListKeys& from, const std::vector<qsizetype>& rows);

    // The keys of the list as it is now. The last lists asked for keep their keys while anyone
    // holds them (the same data is the same records, since a list shared here cannot change in
    // place); a change of the native key prefix makes them again. Safe from any thread.
    static std::shared_ptr<const PluginListKeys> of(const QList<AudioPlugin>& plugins);
    // The keys of() holds for the list, without making any.
    static std::shared_ptr<const PluginListKeys> known(const QList<AudioPlugin>& plugins);
    // Hands of() keys made for that list elsewhere, as the library does for the lists it derives.
    static void remember(const QList<AudioPlugin>& plugins, std::shared_ptr<const PluginListKeys> keys);

    // Lets go of the keys of lists nobody else holds, as of() does before each look-up; the
    // library calls it when it drops a list, so the records are freed then, not at the next read.
    static void releaseUnused();

    // By record.
    const QStringList& componentKeys() const { return componentKeys_; }
    // By record: its family's number in familyKeys().
    const std::vector<int>& families() const { return families_; }
    // By family number; may hold families no record of this list has.
    const QStringList& familyKeys() const { return familyKeys_; }
    // Distinct families among the records.
    int familyCount() const { return familyCount_; }
    // One past the highest family number.
    int familyNumbers() const { return int(familyKeys_.size()); }
    // By record: its manufacturer's number in manufacturers(), names compared exactly.
    const std::vector<int>& manufacturerNumbers() const { return manufacturerNumbers_; }
    // By number; may hold names no record of this list has.
    const QStringList& manufacturers() const { return manufacturers_; }
    // Whether the native devices' keys, if any, have the current driver's prefix.
    bool isCurrent() const;

private:
    void number(const QList<AudioPlugin>& plugins, QStringList componentKeys, const QStringList& familyKeys,
                std::optional<QString> nativePrefix);

    QStringList componentKeys_;
    std::vector<int> families_;
    QStringList familyKeys_;
    int familyCount_ = 0;
    std::vector<int> manufacturerNumbers_;
    QStringList manufacturers_;
    // The prefix the native devices' keys were made with; none without a native device.
    std::optional<QString> nativePrefix_;
};

} // namespace orvane
