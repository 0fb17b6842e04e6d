#pragma once
// One family as a rack-mounted module: ears, a brushed face with the picture and its LED, the
// name, maker and badges, and an action row of live controls (star, group menu, "Insérer",
// pickers) arranged to fit the width. The whole rounded shape is its hit area for hover, the
// context menu and dragging; clicks go to the rack, which owns the selection. The rack reuses
// modules as it scrolls by giving them another family.

#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "OrvaneCore/layouts/RackModuleContent.h"
#include "OrvaneCore/layouts/RackModuleLayout.h"
#include "platform/MenuItem.h"

#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QToolButton;
class QVariantAnimation;

namespace orvane {

class FavoriteGroupsStore;
class FavoriteOrderArrowsView;
class InsertionCenter;
class PluginThumbnail;
class ThumbnailStore;

namespace platform {
class UserDefaults;
}

class RackModuleView : public QWidget {
    Q_OBJECT

public:
    using ContextMenu = std::function<QList<platform::MenuItem>(const AudioPlugin&, const PluginFamily&)>;

    struct Collaborators {
        InsertionCenter& insertion;
        ThumbnailStore& thumbnails;
        HiddenItemsStore& hidden;
        FavoriteGroupsStore& groups;
        platform::UserDefaults& defaults;
        ContextMenu contextMenu{}; // unset: PluginContextMenu on the shared stores
    };

    static constexpr qreal cornerRadius = 5;
    static constexpr int animationMilliseconds = 150;

    RackModuleView(Collaborators collaborators, QWidget* parent = nullptr);
    ~RackModuleView() override;

    // Shows another family, or the same one again after a store changed.
    void setFamily(const RackModuleContent& content, bool selected, bool touchMode,
                   const std::optional<FavoriteReorderContext>& reorder);
    const RackModuleContent& content() const { return content_; }
    bool isSelected() const { return selected_; }
    bool isHovering() const { return hovering_; }
    RackModuleLayout layout() const { return RackModuleLayout::of(width(), touchMode_); }
    RackModuleLayout::Arrangement arrangement() const { return arrangement_; }
    QPushButton* insertButton() const { return insertButton_; }
    QToolButton* groupMenuButton() const { return groupButton_; }
    // The face's current opacity, the ring's and the LED's look follow hover and selection.
    qreal currentOpacity() const;

signals:
    void clicked(const QString& familyID);
    void doubleClicked(const QString& familyID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuildControls();
    void arrange();
    void animateTo(qreal hover, qreal selection);
    QRectF faceRect() const;
    QRectF thumbnailRect() const;
    QRectF textRect() const;
    qreal textTop() const;
    // The badge strip's badges from the left, with the overflow's rectangle.
    void paintBadges(QPainter& painter, const QRectF& strip);

    Collaborators c_;
    RackModuleContent content_;
    bool selected_ = false;
    bool touchMode_ = false;
    bool hovering_ = false;
    std::optional<FavoriteReorderContext> reorder_;
    RackModuleLayout::Arrangement arrangement_ = RackModuleLayout::Arrangement::labelledInsert;
    std::unique_ptr<PluginThumbnail> thumbnail_;
    FavoriteOrderArrowsView* arrows_ = nullptr;
    QWidget* favoriteDisc_ = nullptr;
    QToolButton* groupButton_ = nullptr;
    QPushButton* insertButton_ = nullptr;
    QList<QWidget*> separatePickers_;
    QWidget* combinedPicker_ = nullptr;
    QList<QWidget*> nameBadges_; // the count and the hidden badge
    QRectF overflowRect_;
    QVariantAnimation* animation_ = nullptr;
    qreal hoverLevel_ = 0;     // 0…1, animated
    qreal selectionLevel_ = 0; // 0…1, animated
    QPointF pressPoint_;
    bool pressed_ = false;
};

} // namespace orvane
