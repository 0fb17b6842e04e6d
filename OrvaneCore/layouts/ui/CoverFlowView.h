#pragma once
// The cover-flow layout of the library window: the displayed families as one row of large
// picture cards, the centred one flat and lit, the others turned, smaller and darker towards the
// sides, with a caption of the centred family under the row. Keys, clicks, the mouse wheel and
// touchpad scrolling move the row; Return and a double click insert. One widget that paints only
// the cards in view; the caption and the centred card's star are child widgets.

#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "OrvaneCore/layouts/CoverFlowMetrics.h"
#include "OrvaneCore/layouts/CoverFlowModel.h"
#include "platform/MenuItem.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace orvane {

class CoverFlowCard;
class FamilyFavoriteButtonView;
class HiddenItemsStore;
class InsertionCenter;
class PluginThumbnail;
class ThumbnailStore;

namespace platform {
class UserDefaults;
}

class CoverFlowView : public QWidget {
    Q_OBJECT

public:
    // The right-click menu of a card's representative plug-in.
    using ContextMenu = std::function<QList<platform::MenuItem>(const AudioPlugin&, const PluginFamily&)>;

    struct Collaborators {
        InsertionCenter& insertion;
        ThumbnailStore& thumbnails;
        HiddenItemsStore& hidden;
        platform::UserDefaults& defaults;
        platform::Clock& clock;
        ContextMenu contextMenu{}; // unset: PluginContextMenuSource on the shared stores
    };

    static constexpr int cardsBeyondView = 2;
    // The centring spring.
    static constexpr qreal springResponse = 0.38;
    static constexpr qreal springDamping = 0.86;
    // X11 reports no end of a touchpad gesture: a pause this long ends it.
    static constexpr int scrollRestMilliseconds = 160;

    explicit CoverFlowView(Collaborators collaborators, QWidget* parent = nullptr);
    ~CoverFlowView() override;

    // The families in display order; a list of other ids recentres without the spring.
    void setFamilies(const QList<PluginFamily>& families);
    // The main window's favourite order, for the caption's arrows.
    void setReorderContext(const std::optional<FavoriteReorderContext>& context);

    const CoverFlowModel& model() const { return model_; }
    CoverFlowMetrics metrics() const;
    // The row's scroll position in points: the centred card's index × step once at rest.
    qreal scrollOffset() const { return offset_; }
    bool isAnimating() const { return springTimer_.isActive(); }
    // Ends the spring at its target.
    void settle();
    // The cards painted at the current position, in drawing order (the centred one last).
    QList<int> paintedIndexes() const;
    // The family whose card is under `point`, the front-most first.
    std::optional<int> cardAt(const QPointF& point) const;
    // Where a card lands on screen.
    QTransform cardTransform(int index) const;
    QRectF rowRect() const;
    QWidget* caption() const { return caption_; }
    FamilyFavoriteButtonView* favoriteButton() const { return favoriteButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool touchMode() const;
    void centeredChanged(bool animated);
    void stepSpring();
    void scrollRested();
    void setOffset(qreal offset);
    qreal targetOffset() const;
    CoverFlowCard card(int index) const;
    // The card's image, under a veil of `darkness` away from the centre.
    const QImage& cardImage(int index, qreal darkness);
    PluginThumbnail& thumbnail(int index);
    // Drops pictures and card images far from the view.
    void trimCaches();
    void rebuildCaption();
    void placeFavoriteButton();
    qreal rowCenterY() const;
    QRectF captionRect() const;

    Collaborators c_;
    CoverFlowModel model_;
    std::optional<FavoriteReorderContext> reorderContext_;
    qreal offset_ = 0;
    qreal velocity_ = 0;
    QTimer springTimer_;
    QElapsedTimer springClock_;
    QTimer restTimer_;
    bool hovering_ = false;
    bool scrollingByHand_ = false;
    std::optional<int> pressedCard_;
    QPointF pressPoint_;
    bool dragStarted_ = false;
    std::map<QString, std::unique_ptr<PluginThumbnail>> thumbnails_;
    struct CachedCard {
        QImage image;
        QString identity;
        QImage darkened; // the last veiled copy
        qreal darkness = 0;
    };
    QHash<QString, CachedCard> cards_;
    QWidget* caption_ = nullptr;
    QVBoxLayout* captionLayout_ = nullptr;
    QString captionFamilyID_;
    QWidget* favoriteDisc_ = nullptr;
    FamilyFavoriteButtonView* favoriteButton_ = nullptr;
};

} // namespace orvane
