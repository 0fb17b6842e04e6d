/*
 * Passes the caller's lists and corrections to a temporary MatchRun and returns its output; the
 * clock is read once, here, so the run receives a fixed date.
 */
#include "OrvaneCore/matching/FormatMatcher.h"

#include "OrvaneCore/matching/MatchRun.h"

namespace orvane {

FormatMatcher::Output FormatMatcher::match(const QList<AudioPlugin>& au, const QList<AudioPlugin>& externalList,
                                           const QHash<QString, QString>& links, const QSet<QString>& splits,
                                           const QHash<QString, QString>& manufacturerAliases,
                                           const platform::Clock& clock) {
    return MatchRun(au, externalList, links, splits, manufacturerAliases, clock.date()).output();
}

} // namespace orvane
