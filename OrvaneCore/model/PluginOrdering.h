#pragma once
// The orders in which families are listed, a family keeps its members, a family's picture is
// looked for, and a stereo member is picked. Every sort is stable; codes are derived from the
// records at each sort.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/NameRanks.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace orvane {

class PluginOrdering {
public:
    PluginOrdering() = delete;

    // By display name in the localized standard order; equal names keep their order.
    static QList<PluginFamily> familyOrder(QList<PluginFamily> families);
    // By name in the localized standard order; equal names keep their order.
    static QList<AudioPlugin> nameOrder(QList<AudioPlugin> plugins);
    // The same order by the places of `ranks`, made beforehand (names it lacks are ranked here).
    static QList<AudioPlugin> nameOrder(QList<AudioPlugin> plugins, const NameRanks& ranks);
    // The positions of the `count` names `name(i)` in that order, for records taken from several
    // lists; `name` is called on several threads at once.
    static std::vector<qsizetype> nameOrder(qsizetype count, const std::function<const QString&(qsizetype)>& name,
                                            const NameRanks& ranks);
    // By the sort rank of the variant code, then by format (au, vst3, vst2), then as given.
    static QList<AudioPlugin> variantOrder(QList<AudioPlugin> members);
    // By the visual rank of the variant code; equal ranks keep their order.
    static QList<AudioPlugin> visualOrder(QList<AudioPlugin> members);
    // The first member with the lowest stereo rank. `members` is not empty.
    static const AudioPlugin& stereoPreferred(const QList<AudioPlugin>& members);
};

} // namespace orvane
