#include "AbletonOrvane/bridge/BridgeFailure.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace orvane::live {

namespace {

// The first `count` characters as the user sees them (a cut never splits an accent or an emoji).
// Only the head is analysed: the finder works on all it is given, and a reply may be 64 MiB.
QString firstCharacters(const QString& text, int count) {
    const QString head = text.left(qsizetype(count) * 16);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    qsizetype end = 0;
    for (int n = 0; n < count; ++n) {
        end = finder.toNextBoundary();
        if (end < 0)
            return head;
    }
    return head.left(end);
}

} // namespace

BridgeFailure::BridgeFailure(Kind kind, double seconds, QString text, quint16 port)
    : kind_(kind), seconds_(seconds), text_(std::move(text)), port_(port), what_(description().toUtf8()) {}

BridgeFailure BridgeFailure::timeout(double seconds) {
    return BridgeFailure(Kind::timeout, seconds, {}, 0);
}

BridgeFailure BridgeFailure::invalidResponse(const QString& text) {
    return BridgeFailure(Kind::invalidResponse, 0, text, 0);
}

BridgeFailure BridgeFailure::system(const QString& text) {
    return BridgeFailure(Kind::system, 0, text, 0);
}

BridgeFailure BridgeFailure::connectionRefused(quint16 port) {
    return BridgeFailure(Kind::connectionRefused, 0, {}, port);
}

QString BridgeFailure::description() const {
    switch (kind_) {
    case Kind::timeout: {
        const double whole = std::isfinite(seconds_) ? std::trunc(seconds_) : 0;
        return QStringLiteral("pas de réponse en %1 s").arg(qint64(whole));
    }
    case Kind::invalidResponse:
        return QStringLiteral("réponse illisible : %1").arg(firstCharacters(text_, 200));
    case Kind::system:
        return text_;
    case Kind::connectionRefused:
        return QStringLiteral("rien n'écoute sur 127.0.0.1:%1").arg(port_);
    }
    return text_;
}

} // namespace orvane::live
