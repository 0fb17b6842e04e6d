#pragma once
// Cuts the bytes of the runner's pipe into lines. A line longer than the limit is dropped whole
// (what came of it and the rest up to its end), so that a runner gone wrong cannot make the
// window hold its bytes without end.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace orvane::sim::live {

class StateLineReader {
public:
    static constexpr qsizetype defaultLimit = qsizetype(4) << 20;

    explicit StateLineReader(qsizetype limit = defaultLimit) : limit_(limit) {}

    struct Lines {
        QList<QByteArray> complete; // in order, without their end of line
        int dropped = 0;            // lines over the limit ended in these bytes
    };
    Lines feed(QByteArrayView bytes);

private:
    qsizetype limit_;
    QByteArray pending_;
    bool dropping_ = false;
};

} // namespace orvane::sim::live
