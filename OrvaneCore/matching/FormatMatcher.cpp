#include "OrvaneCore/matching/FormatMatcher.h"

#include "platform/text/LocalizedCollator.h"

namespace orvane {

FormatMatcher::Output FormatMatcher::match(const QList<AudioPlugin>& au, const QList<AudioPlugin>& externalList,
                                           const QHash<QString, QString>& links, const QSet<QString>& splits,
                                           const QHash<QString, QString>& manufacturerAliases,
                                           const platform::Clock& clock) {
    Q_UNUSED(links);
    Q_UNUSED(manufacturerAliases);
    Output output{.plugins = externalList};
    FormatMatchReport& report = output.report;
    report.date = clock.date();
    report.auCount = int(au.size());
    for (const AudioPlugin& external : externalList) {
        ++report.externalCounts[external.format];
        report.externalOnly << pluginLabel(external) + QStringLiteral(" — ") + pathLabel(external);
        if (splits.contains(external.componentKey()))
            ++report.splitCount;
        if (external.manufacturer == unknownVST2Manufacturer)
            ++report.unknownManufacturerCount;
    }
    report.externalOnly = platform::LocalizedCollator::current().sorted(report.externalOnly);
    return output;
}

} // namespace orvane
