#pragma once
// What one format-matching run did: counts and ready-made French lines on what it merged, left
// alone and doubted. The library keeps the last one, logs and toasts its summary and exports
// its full text.

#include "OrvaneCore/matching/ManufacturerAlias.h"
#include "OrvaneCore/model/PluginFormat.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace orvane {

struct FormatMatchReport {
    QDateTime date{};
    // Audio Units matched against, native devices excluded.
    int auCount = 0;
    // A missing format counts 0.
    QMap<PluginFormat, int> externalCounts{};
    int auWithVST3 = 0;
    int auWithVST2 = 0;
    QStringList merges{};
    QStringList externalOnly{};
    QStringList doubtful{};
    QStringList manual{};
    int splitCount = 0;
    QList<ManufacturerAlias> aliases{};
    QStringList refusedAliases{};
    QStringList newRuleMerges{};
    QStringList monoFamilies{};
    QStringList monoUnmatched{};
    int unknownManufacturerCount = 0;

    bool operator==(const FormatMatchReport&) const = default;

    int externalCount(PluginFormat format) const { return externalCounts.value(format, 0); }

    // One sentence ending with ".".
    QString summary() const;
    // The sections, each line ended by a line feed; no header.
    QString text() const;

    // An empty line, "title (n)", then each line after "  • ", or "  (aucun)".
    static void appendSection(QStringList& lines, const QString& title, const QStringList& sectionLines);
    static QString aliasLine(const ManufacturerAlias& alias);
};

} // namespace orvane
