#pragma once
// Reads one reply line as QJsonDocument::fromJson reads a JSON object, in a fraction of the time for
// a long list: the elements of the reply's first array member are parsed in slices side by side,
// and the result is kept only when every slice and the rest of the line parse; else one plain parse.

#include <QByteArray>
#include <QJsonObject>
#include <optional>

namespace orvane::live {

class BridgeReplyParser {
public:
    // Below this size of the array's text, one plain parse is quicker than the slices.
    static constexpr qsizetype defaultSliceBytes = 256 * 1024;

    // The object, or none when the line is not one JSON object. `sliceBytes` is the least size of a
    // slice; `threads` the most slices (0: the machine's cores, at most 8).
    static std::optional<QJsonObject> parse(const QByteArray& line, qsizetype sliceBytes = defaultSliceBytes,
                                            unsigned threads = 0);
};

} // namespace orvane::live
