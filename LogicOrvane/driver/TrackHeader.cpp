/*
 * Reads the track number out of a header's description and looks headers up by name, with
 * sameTrackName deciding whether two names match.
 */
#include "LogicOrvane/driver/TrackHeader.h"

#include "LogicOrvane/driver/LogicNames.h"

#include <algorithm>
#include <limits>

namespace orvane::logic {

std::optional<int> TrackHeader::number() const {
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype at = 0;
    while (at < axDescription.size() && !isDigit(axDescription[at]))
        ++at;
    if (at == axDescription.size())
        return std::nullopt;
    qint64 value = 0;
    // The bound is tested after each digit, so value cannot overflow qint64 however long the run
    // is: 2147483647 passes, 2147483648 gives none. Digits after the first run are ignored, so "a
    // 12 b 3" gives 12.
    for (; at < axDescription.size() && isDigit(axDescription[at]); ++at) {
        value = value * 10 + (axDescription[at].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(value);
}

qsizetype headersNamed(const QList<TrackHeader>& headers, const QString& name) {
    return std::count_if(headers.cbegin(), headers.cend(),
                         [&](const TrackHeader& header) { return sameTrackName(header.name, name); });
}

std::optional<qsizetype> firstHeaderNamed(const QList<TrackHeader>& headers, const QString& name) {
    const auto found = std::find_if(headers.cbegin(), headers.cend(),
                                    [&](const TrackHeader& header) { return sameTrackName(header.name, name); });
    return found == headers.cend() ? std::nullopt : std::optional<qsizetype>(found - headers.cbegin());
}

} // namespace orvane::logic
