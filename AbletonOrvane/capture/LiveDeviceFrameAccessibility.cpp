#include "AbletonOrvane/capture/LiveDeviceFrame.h"

#include "OrvaneCore/insertion/AXNode.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace orvane::live {

namespace ax = platform::ax;

namespace {

const QString trackView = QStringLiteral("TrackView");
const QString structuralDevice = QStringLiteral("TrackView.Device[0]");

// One element of Live's tree as the walk read it.
struct Node {
    QString role;
    std::optional<QString> title;
    std::optional<QString> identifier;
    std::optional<QRectF> frame;
};

struct Walk {
    std::vector<Node> nodes;
    // Live left a request unanswered, so the nodes are those read until then.
    bool interrupted = false;
};

qint64 truncated(double value) {
    return qint64(value);
}

// Pre-order from `window`, one snapshot per element; past the bounds an element is skipped with
// its subtree, unread.
Walk collectNodes(const AXNode& window, const platform::CancellationToken& cancel) {
    Walk walk;
    walk.nodes.reserve(1024);
    // Children still to enter, the next one on top, with their depths.
    std::vector<std::pair<AXNode, int>> pending{{window, 0}};
    while (!pending.empty() && int(walk.nodes.size()) < LiveDeviceFrame::maximumNodes) {
        auto [element, depth] = std::move(pending.back());
        pending.pop_back();
        if (cancel.isCancelled())
            break;
        ax::Error error = ax::Error::Success;
        AXNode::Snapshot snapshot = element.snapshot(error);
        if (error == ax::Error::CannotComplete) {
            walk.interrupted = true;
            break;
        }
        walk.nodes.push_back({snapshot.role.value_or(QStringLiteral("?")), std::move(snapshot.title),
                              std::move(snapshot.identifier), snapshot.frame});
        if (depth == LiveDeviceFrame::maximumDepth)
            continue;
        for (auto child = snapshot.children.crbegin(); child != snapshot.children.crend(); ++child)
            pending.emplace_back(*child, depth + 1);
    }
    return walk;
}

struct Zone {
    std::optional<QRectF> frame;
    // The bottom of the session or arrangement view, when there is no frame.
    std::optional<double> belowY;
    double windowMidY = 0;
};

bool isInDeviceZone(const QRectF& r, const Zone& zone) {
    if (zone.frame) {
        const QRectF& z = *zone.frame;
        return r.top() >= z.top() - 2 && r.bottom() <= z.bottom() + 2 && r.left() >= z.left() - 2 &&
               r.left() < z.right();
    }
    if (zone.belowY)
        return r.top() >= *zone.belowY - 2;
    return r.top() >= zone.windowMidY;
}

std::optional<int> deviceIndex(const std::optional<QString>& identifier) {
    static const QRegularExpression pattern(QStringLiteral("^TrackView\\.Device\\[(\\d+)\\]$"));
    if (!identifier)
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(*identifier);
    if (!match.hasMatch())
        return std::nullopt;
    bool read = false;
    const int index = match.capturedView(1).toInt(&read);
    return read ? std::optional<int>(index) : std::nullopt;
}

QString zoneNotFoundText(double belowY) {
    return QStringLiteral("zone des appareils introuvable (sous y = %1)").arg(truncated(belowY));
}

QString zoneText(const Zone& zone) {
    if (zone.frame)
        return QStringLiteral("zone des appareils « TrackView » ") + LiveDeviceFrame::rectText(*zone.frame);
    if (zone.belowY)
        return zoneNotFoundText(*zone.belowY);
    return QStringLiteral("zone des appareils introuvable");
}

const AXNode* chosenWindow(const QList<AXNode>& windows, const QRectF& windowFrame) {
    if (windows.size() == 1)
        return &windows.front();
    const AXNode* chosen = nullptr;
    double best = 0;
    for (const AXNode& window : windows) {
        double distance = std::numeric_limits<double>::max();
        if (const auto frame = window.frame()) {
            distance = std::abs(frame->left() - windowFrame.left()) + std::abs(frame->top() - windowFrame.top()) +
                       std::abs(frame->width() - windowFrame.width()) +
                       std::abs(frame->height() - windowFrame.height());
        }
        if (!chosen || distance < best) {
            chosen = &window;
            best = distance;
        }
    }
    return chosen;
}

// The element "TrackView.Device[0]", when no group is titled like the device.
void applyFallback(const std::vector<Node>& nodes, const Zone& zone, LiveDeviceFrame::AXResult& result) {
    const auto found = std::find_if(nodes.cbegin(), nodes.cend(),
                                    [](const Node& node) { return node.identifier == structuralDevice; });
    if (found == nodes.cend()) {
        result.detail += QStringLiteral(" ; repli : aucun élément « TrackView.Device[0] »");
        return;
    }
    QString description = QStringLiteral("élément « TrackView.Device[0] » (") + found->role;
    if (found->title)
        description += QStringLiteral(", titre « ") + *found->title + QStringLiteral(" »");
    description += QLatin1Char(')');
    if (!found->frame) {
        result.detail += QStringLiteral(" ; repli refusé : ") + description + QStringLiteral(" sans cadre");
        return;
    }
    const QRectF& frame = *found->frame;
    const QString framed = description + QLatin1Char(' ') + LiveDeviceFrame::rectText(frame);
    if (!isInDeviceZone(frame, zone) || frame.width() < 40 || frame.height() < 40) {
        result.detail +=
            QStringLiteral(" ; repli refusé : ") + framed + QStringLiteral(" hors de la zone ou trop petit");
        return;
    }
    if (zone.frame) {
        const double tolerance = std::max(0.08 * zone.frame->height(), 6.0);
        if (std::abs(frame.height() - zone.frame->height()) > tolerance ||
            std::abs(frame.top() - zone.frame->top()) > tolerance) {
            result.detail += QStringLiteral(" ; repli refusé : ") + framed +
                             QStringLiteral(" n'a pas la hauteur de la zone des appareils (%1 pt au lieu de %2 pt)")
                                 .arg(truncated(frame.height()))
                                 .arg(truncated(zone.frame->height()));
            return;
        }
    }
    result.detail += QStringLiteral(" ; repli par la structure : ") + framed;
    result.device = frame;
    result.position = 0;
    result.byStructure = true;
}

LiveDeviceFrame::AXResult located(const std::vector<Node>& nodes, const QRectF& windowFrame,
                                  const QString& deviceName) {
    Zone zone;
    zone.windowMidY = windowFrame.center().y();
    const auto view =
        std::find_if(nodes.cbegin(), nodes.cend(), [](const Node& node) { return node.identifier == trackView; });
    if (view != nodes.cend())
        zone.frame = view->frame;
    for (const Node& node : nodes) {
        if (node.frame &&
            (node.identifier == QLatin1String("SessionView") || node.identifier == QLatin1String("ArrangementView")))
            zone.belowY = std::max(zone.belowY.value_or(node.frame->bottom()), node.frame->bottom());
    }

    const Node* best = nullptr;
    std::optional<int> bestIndex;
    int candidates = 0;
    int sliders = 0;
    for (const Node& node : nodes) {
        if (node.title != deviceName)
            continue;
        if (node.role == QLatin1String("AXSlider"))
            ++sliders;
        if (node.role != QLatin1String("AXGroup") || !node.frame || !isInDeviceZone(*node.frame, zone) ||
            node.frame->width() < 40 || node.frame->height() < 40)
            continue;
        ++candidates;
        const std::optional<int> index = deviceIndex(node.identifier);
        // An index ranks before none; equal ranks go to the leftmost, the earlier on a full tie.
        const bool better = !best || (index && (!bestIndex || *index < *bestIndex)) ||
                            (index == bestIndex && node.frame->left() < best->frame->left());
        if (better) {
            best = &node;
            bestIndex = index;
        }
    }

    LiveDeviceFrame::AXResult result;
    result.zone = zone.frame;
    if (best) {
        result.device = best->frame;
        result.position = bestIndex;
        result.detail = QStringLiteral("AXGroup « ") + deviceName + QStringLiteral(" » ");
        if (best->identifier)
            result.detail += QLatin1Char('(') + *best->identifier + QStringLiteral(") ");
        result.detail += LiveDeviceFrame::rectText(*best->frame);
        if (candidates >= 2)
            result.detail += QStringLiteral(", %1 candidats").arg(candidates);
        result.detail += QStringLiteral(", ") + zoneText(zone);
        return result;
    }
    result.detail = QStringLiteral("aucun AXGroup « ") + deviceName +
                    QStringLiteral(" » dans la zone des appareils (%1 éléments AX, ").arg(nodes.size()) +
                    zoneText(zone) + QLatin1Char(')');
    if (sliders >= 1)
        result.detail += QStringLiteral(", %1 AXSlider %2")
                             .arg(sliders)
                             .arg(sliders == 1 ? QStringLiteral("ignoré") : QStringLiteral("ignorés"));
    applyFallback(nodes, zone, result);
    return result;
}

} // namespace

LiveDeviceFrame::AXResult LiveDeviceFrame::locateByAccessibility(qint32 pid, const QRectF& windowFrame,
                                                                 const QString& deviceName,
                                                                 const platform::CancellationToken& cancel) {
    const AXNode application = AXNode::application(pid);
    application.setMessagingTimeout(messagingTimeout);
    const QList<AXNode> windows = AXNode::elements(application.attribute(QStringLiteral("AXWindows")));
    if (windows.isEmpty()) {
        AXResult result;
        result.detail = QStringLiteral("aucune fenêtre AX (autorisation Accessibilité refusée ?)");
        return result;
    }
    const Walk walk = collectNodes(*chosenWindow(windows, windowFrame), cancel);
    AXResult result = located(walk.nodes, windowFrame, deviceName);
    if (walk.interrupted)
        result.detail +=
            QStringLiteral(" ; parcours interrompu après %1 éléments (Live ne répond plus)").arg(walk.nodes.size());
    return result;
}

std::optional<LiveWindow> LiveDeviceFrame::mainWindow(const LiveWindows& windows) {
    std::optional<LiveWindow> largest;
    for (const LiveWindow& window : windows.liveWindows()) {
        if (window.layer != 0 || window.frame.width() <= 400 || window.frame.height() <= 300)
            continue;
        if (window.title.contains(QLatin1String("Ableton Live"), Qt::CaseInsensitive))
            return window;
        if (!window.title.isEmpty())
            continue;
        const auto area = [](const LiveWindow& kept) { return kept.frame.width() * kept.frame.height(); };
        if (!largest || area(window) > area(*largest))
            largest = window;
    }
    return largest;
}

QString LiveDeviceFrame::rectText(const QRectF& rect) {
    return QStringLiteral("(%1, %2, %3×%4)")
        .arg(truncated(rect.left()))
        .arg(truncated(rect.top()))
        .arg(truncated(rect.width()))
        .arg(truncated(rect.height()));
}

} // namespace orvane::live
