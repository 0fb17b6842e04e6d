#pragma once
// The centre of the favourites wheel: what the wheel shows (the favourites source, the chains,
// the number pad, with counts and empty-state hints), or the preview of the hovered slot, over
// the page dots, the source counter and the Tab hint. Built from the model at every redraw; its
// blocks are pure values, painted by paint().

#include "OrvaneCore/quick/WheelItem.h"
#include "OrvaneCore/quick/ui/WheelLabel.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>
#include <utility>

class QPainter;

namespace orvane {

class FavoritesWheelModel;

class WheelCenter {
public:
    // One element of the centre's middle block, top to bottom.
    struct Element {
        enum class Kind { symbol, label, thumbnail };
        Kind kind = Kind::label;
        QString symbol{}; // symbol: its name
        double symbolPoints = 0;
        QColor color{}; // symbol: its colour; thumbnail: the outline's
        WheelLabel label{};
        double spacingBefore = 5; // from the element above

        bool operator==(const Element&) const = default;
    };

    static constexpr double diameter = 228;
    static constexpr double columnWidth = 206;

    explicit WheelCenter(const FavoritesWheelModel& model);

    QList<Element> middle() const;
    // Number of pages and the current one; none on one page or on the number pad.
    std::optional<std::pair<int, int>> pageDots() const;
    // "2/3" between the chevrons; only for favourites with two or more sources.
    std::optional<QString> sourceCounter() const;
    // "Tab → Chaînes".
    QString tabHint() const;
    // The thumbnail element shows the picture of this plug-in.
    std::optional<AudioPlugin> previewPlugin() const;

    // Centred on `centre`; `picture` for the thumbnail element (none: the type's placeholder).
    void paint(QPainter& painter, QPointF centre, const std::optional<QImage>& picture) const;

private:
    QList<Element> chainPreview() const;
    QList<Element> contentHeader() const;
    static Element symbol(const QString& name, double points, const QColor& color);
    static Element text(const QString& text, double points, QFont::Weight weight, const QColor& color, int maxLines = 1,
                        double minScale = 1);

    const FavoritesWheelModel& model_;
};

} // namespace orvane
