#pragma once
// One card of the library grid as a layout-and-paint object, with no widget: where its picture,
// star, order arrows, corner mark, texts, badges and pickers lie in the cell it is given, which
// of them a point hits, and how the whole card paints at a hover stage. The grid's delegate
// makes one from a fresh PluginCardModel for every paint and every click.

#include "OrvaneCore/cards/PluginCardModel.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <optional>

class QPainter;

namespace orvane {

class PluginCardView {
public:
    // What a point of the card hits; `arrows` is the space around and between the two arrows.
    enum class Part {
        none,
        card,
        star,
        arrowUp,
        arrowDown,
        arrows,
        hiddenBadge,
        userMark,
        variantPicker,
        formatPicker
    };

    // `badgeLines`: the lines the grid gives every card's badge row (at most `maximumBadgeLines`).
    PluginCardView(const PluginCardModel& model, const QRectF& rect, int badgeLines = 1);

    const PluginCardModel& model() const { return model_; }
    const QRectF& rect() const { return rect_; }

    static constexpr int maximumBadgeLines = 3;
    // The picture fills the width at the 1.6 ratio; the text area below has a height of its own.
    static qreal textAreaHeight(bool touchMode, int badgeLines = 1);
    static qreal height(qreal width, bool touchMode, int badgeLines = 1);
    // The lines a card of this width needs to show its type, pickers and version whole.
    static int badgeLines(const PluginCardModel& model, qreal width);

    QRectF pictureRect() const { return pictureRect_; }
    QRectF versionRect() const { return versionRect_; }
    QRectF typeRect() const { return typeRect_; }
    // The capsules as drawn, their texts perhaps shortened.
    const CapsuleLabel& typeBadge() const { return typeBadge_; }
    const CapsuleLabel& variantPicker() const { return variantPicker_; }
    const CapsuleLabel& formatPicker() const { return formatPicker_; }
    QRectF partRect(Part part) const;
    // Within the card's rounded shape; `none` outside it.
    Part hit(QPointF point) const;
    // The help text under the pointer: the part's own, else the card's.
    QString help(Part part) const;

    // `hover` runs from 0 (at rest) to 1 (under the pointer).
    void paint(QPainter& painter, const std::optional<QImage>& picture, qreal hover) const;

private:
    void layOut();

    PluginCardModel model_;
    QRectF rect_;
    int badgeLines_;
    QRectF pictureRect_;
    QRectF starRect_;
    QRectF arrowsRect_;
    QRectF overlayRect_;
    QRectF titleRect_;
    QString title_; // elided to its rectangle
    QRectF countRect_;
    QRectF manufacturerRect_;
    QRectF typeRect_;
    QRectF variantPickerRect_;
    QRectF formatPickerRect_;
    CapsuleLabel typeBadge_; // the row's capsules, their texts shortened to leave the version whole
    CapsuleLabel variantPicker_;
    CapsuleLabel formatPicker_;
    QRectF versionRect_;
};

} // namespace orvane
