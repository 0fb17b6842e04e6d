/*
 * Finds where a device sits in a photograph, first by comparing two images, then by weighing
 * rectangles against each other. The comparison cuts both images into a coarse grid, looks for the
 * zone of cells that changed and converts it back to image pixels. The decision takes up to two
 * candidate rectangles and the device area, keeps one or joins both, then clips the outcome and
 * checks its right edge. A refusal leaves the rectangle unassigned, so callers must test it before
 * use; `detail` tells how the choice went.
 */
#include "AbletonOrvane/capture/LiveDeviceFrame.h"

#include "AbletonOrvane/capture/LiveDeviceFrameGrid.h"
#include "OrvaneCore/model/Plural.h"

#include <algorithm>
#include <cmath>

namespace orvane::live {

// Each grid stage feeds on the one before, so their order is fixed. The sizes must match because
// samples are compared cell by cell at the same position.
LiveDeviceFrame::ImageResult LiveDeviceFrame::locateByImage(const QImage& reference, const QImage& current,
                                                            double scale) {
    ImageResult result;
    if (reference.size() != current.size()) {
        result.detail = QStringLiteral("tailles différentes (%1×%2 / %3×%4)")
                            .arg(reference.width())
                            .arg(reference.height())
                            .arg(current.width())
                            .arg(current.height());
        return result;
    }
    LiveDeviceFrameGrid grid(current.width(), current.height(), scale);
    if (!grid.readPixels(reference, current)) {
        result.detail = QStringLiteral("lecture des pixels impossible");
        return result;
    }
    if (grid.cols() < 5 || grid.rows() < 5) {
        result.detail = QStringLiteral("image trop petite");
        return result;
    }
    const qint64 changed = grid.markChanged();
    if (changed == 0) {
        result.detail = QStringLiteral("aucune différence avec la piste vide");
        return result;
    }
    // Widening bridges small gaps: changed cells at columns 10 and 15 of one row become 8 to 12
    // and 13 to 17, which touch and so form a single zone.
    grid.dilate();
    const auto& zones = grid.label();
    result.detail = Plural::counted(changed, QStringLiteral("cellule changée"), QStringLiteral("cellules changées")) +
                    QStringLiteral(", ") + Plural::counted(qint64(zones.size()), QStringLiteral("zone"));
    const auto chosen = grid.chosenZone(scale);
    if (!chosen) {
        result.detail += QStringLiteral(", aucune zone plausible");
        return result;
    }
    const QRect box = grid.trimmed(*chosen);
    const int c = grid.cellSize();
    // With cells of 2 pixels, a box at column 10 and 300 columns wide starts at x = 20 and is 600
    // pixels wide.
    const QRectF rect = QRectF(box.left() * c, box.top() * c, box.width() * c, box.height() * c)
                            .intersected(QRectF(0, 0, current.width(), current.height()));
    result.rect = rect;
    result.detail += QStringLiteral(", zone ") + rectText(rect);
    return result;
}

// `a` is preferred. Without it, `b` needs `zone` to confirm its top and height; beside it, `b`
// counts only when it reaches farther right.
LiveDeviceFrame::Decision LiveDeviceFrame::decide(const std::optional<QRectF>& a, const std::optional<QRectF>& b,
                                                  const std::optional<QRectF>& zone, double imageWidth,
                                                  double imageHeight, double scale) {
    const double d = 6 * scale;
    Decision decision;
    QRectF candidate;
    if (!a) {
        if (!b) {
            decision.detail = QStringLiteral("ni a ni b");
            return decision;
        }
        if (!zone) {
            decision.detail = QStringLiteral("a introuvable, et zone des appareils inconnue : b non vérifiable");
            return decision;
        }
        // At scale 2, a zone 400 pixels high allows 32 pixels (8 %), while one of 100 pixels falls
        // back on d = 12.
        const double tolerance = std::max(d, 0.08 * zone->height());
        if (std::abs(b->height() - zone->height()) > tolerance || std::abs(b->top() - zone->top()) > tolerance) {
            decision.detail =
                QStringLiteral(
                    "a introuvable, et b n'a pas la hauteur de la zone des appareils (%1 px au lieu de %2 px)")
                    .arg(qint64(b->height()))
                    .arg(qint64(zone->height()));
            return decision;
        }
        candidate = *b;
        decision.method = QStringLiteral("b");
        decision.detail = QStringLiteral("a introuvable, b a la hauteur de la zone des appareils");
    } else {
        candidate = *a;
        decision.method = QStringLiteral("a");
        if (!b) {
            decision.detail = QStringLiteral("pas de zone b");
        } else if (std::abs(b->top() - a->top()) <= d && std::abs(b->height() - a->height()) <= d &&
                   std::abs(b->left() - a->left()) <= d && b->right() > a->right() + d) {
            // At scale 2, a right edge at 600 in `a` needs one beyond 612 in `b` to get here.
            candidate = a->united(*b);
            decision.method = QStringLiteral("a+b");
            decision.detail =
                QStringLiteral("b va plus loin à droite que a (%1 px) : union").arg(qint64(b->right() - a->right()));
        } else if (a->adjusted(-d, -d, d, d).contains(*b)) {
            decision.detail = QStringLiteral("b contenue dans a");
        } else {
            decision.detail = QStringLiteral("b différente de a, ignorée");
        }
    }

    const QRectF inside = candidate.intersected(QRectF(0, 0, imageWidth, imageHeight));
    // A candidate wholly outside the image loses its method too, but the detail written above
    // stays.
    if (inside.isEmpty()) {
        decision.method.reset();
        return decision;
    }
    // Rounded outwards so that partly covered pixels are kept: 10.4 to 20.2 becomes 10 to 21.
    const QRectF integral = QRectF(inside.toAlignedRect());
    const double limit = zone ? std::min(imageWidth, zone->right()) : imageWidth;
    // A frame this close to the limit may be cut off, so no rectangle is given, though the method
    // stays. At scale 2 with a limit of 1400, a right edge of 1394 or more is refused.
    if (integral.right() >= limit - 3 * scale) {
        decision.tooNarrow = true;
        decision.detail +=
            QStringLiteral(" ; le cadre touche le bord droit de la zone des appareils (x = %1 px)").arg(qint64(limit));
        return decision;
    }
    decision.rect = integral;
    return decision;
}

} // namespace orvane::live
