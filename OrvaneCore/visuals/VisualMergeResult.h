#pragma once
// The outcome of one merge run (`VisualMergeEngine::Result`): shown in the journal, the result
// alert and the report.

#include "OrvaneCore/visuals/VisualMergeConflict.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

struct VisualMergeResult {
    QMap<QString, int> kept; // edition name -> keys of this merge whose shared picture comes from it
    int replaced = 0;
    int identical = 0;
    QList<VisualMergeConflict> conflicts; // in the order met
    QStringList failures;
    std::optional<QString> reportURL;

    bool operator==(const VisualMergeResult&) const = default;

    int keptTotal() const;
    QList<VisualMergeConflict> minorConflicts() const;
    QList<VisualMergeConflict> realConflicts() const;
};

} // namespace orvane
