#include "OrvaneCore/matching/FormatMatcher.h"

#include "OrvaneCore/model/TextNormalization.h"
#include "platform/Clock.h"
#include "platform/text/LocalizedCollator.h"

#include <algorithm>

namespace orvane {

namespace {

const QSet<QString>& companyWords() {
    static const QSet<QString> words{"inc", "llc",  "ltd", "gmbh", "co", "corp", "corporation", "sa",
                                     "sas", "sarl", "bv",  "ag",   "ab", "oy",   "limited"};
    return words;
}

QString pluginLabel(const AudioPlugin& plugin) {
    return QString::fromUtf8("« ") + plugin.name + QString::fromUtf8(" » (") + plugin.manufacturer +
           QStringLiteral(", ") + plugin.format.label() + u')';
}

QString pathLabel(const AudioPlugin& plugin) {
    return plugin.browserPath ? plugin.browserPath->join(QString::fromUtf8(" › ")) : plugin.name;
}

} // namespace

FormatMatcher::Output FormatMatcher::match(const QList<AudioPlugin>& au, const QList<AudioPlugin>& externalList,
                                           const QHash<QString, QString>& links, const QSet<QString>& splits,
                                           const QHash<QString, QString>& manufacturerAliases) {
    Q_UNUSED(links);
    Q_UNUSED(manufacturerAliases);
    Output output{.plugins = externalList};
    FormatMatchReport& report = output.report;
    report.date = platform::Clock::shared().date();
    report.auCount = int(au.size());
    for (const AudioPlugin& external : externalList) {
        ++report.externalCounts[external.format];
        report.externalOnly << pluginLabel(external) + QString::fromUtf8(" — ") + pathLabel(external);
        if (splits.contains(external.componentKey()))
            ++report.splitCount;
        if (external.manufacturer == unknownVST2Manufacturer)
            ++report.unknownManufacturerCount;
    }
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    std::stable_sort(report.externalOnly.begin(), report.externalOnly.end(),
                     [&](const QString& a, const QString& b) { return collator.lessThan(a, b); });
    return output;
}

QString FormatMatcher::nameKey(QStringView name) {
    return alphanumericKey(name);
}

QString FormatMatcher::manufacturerKey(QStringView manufacturer) {
    QStringList words = alphanumericWords(manufacturer);
    while (words.size() > 1 && companyWords().contains(words.last()))
        words.removeLast();
    return words.join(QString());
}

} // namespace orvane
