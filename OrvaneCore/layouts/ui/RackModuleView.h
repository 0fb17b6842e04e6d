#pragma once
// One family as a rack-mounted module: ears, a brushed face with the picture and its LED, the
// name, maker and badges, and an action row of live controls (star, group menu, "Insérer",
// pickers) arranged to fit the width. The whole rounded shape is its hit area for hover, the
// context menu and dragging; clicks go to the rack, which owns the selection. The rack reuses
// modules as it scrolls by giving them another family.

#include "OrvaneCore/cards/CapsuleLabel.h"
#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "OrvaneCore/layouts/RackModuleContent.h"
#include "OrvaneCore/layouts/RackModuleLayout.h"
#include "OrvaneCore/layouts/ui/RackBadge.h"
#include "OrvaneCore/layouts/ui/RackInsertButton.h"
#include "OrvaneCore/layouts/ui/RackRoundButton.h"
#include "platform/MenuItem.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace orvane {

class CapsuleButton;
class FamilyFavoriteButtonView;
class FamilyPickerButton;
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
        ContextMenu contextMenu{}; // unset: PluginContextMenuSource on the shared stores
    };

    static constexpr qreal cornerRadius = 5;
    static constexpr int animationMilliseconds = 150;

    RackModuleView(Collaborators collaborators, QWidget* parent = nullptr);
    ~RackModuleView() override;

    // Shows another family, or the same one again after a store changed.
    void setFamily(const RackModuleContent& content, bool selected, bool touchMode,
                   const std::optional<FavoriteReorderContext>& reorder);
    const RackModuleContent& content() const { return content_; }
    // The same family, selected or not, animated.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    bool isHovering() const { return hovering_; }
    RackModuleLayout layout() const { return RackModuleLayout::of(width(), touchMode_); }
    RackModuleLayout::Arrangement arrangement() const { return arrangement_; }
    QPushButton* insertButton() const { return insertButton_; }
    // The badges after the type that the strip shows whole, the overflow last; and the strip's width.
    const QList<RackBadge>& stripBadges() const { return stripBadges_; }
    qreal stripWidth() const { return textRect().width(); }
    // The name's lines as drawn, where the last one lies, and the count and hidden badges that follow it.
    const QStringList& titleLines() const { return titleLines_; }
    QRectF lastTitleLine() const;
    const QList<QWidget*>& nameBadges() const { return nameBadges_; }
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
    static const QImage& chrome(const QSize& size, bool touchMode, qreal devicePixelRatio);
    static QRectF faceRect(const QSizeF& size);
    static QRectF thumbnailRect(const QSizeF& size, bool touchMode);
    void rebuildControls();
    // The strip's badges that fit `width` whole; the tags, then the groups, left out are counted
    // in the overflow badge.
    void rebuildStrip(qreal width);
    void arrange();
    void animateTo(qreal hover, qreal selection);
    QRectF faceRect() const { return faceRect(QSizeF(size())); }
    QRectF thumbnailRect() const { return thumbnailRect(QSizeF(size()), touchMode_); }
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
    FamilyFavoriteButtonView* star_ = nullptr;
    RackRoundButton* groupButton_ = nullptr;
    RackInsertButton* insertButton_ = nullptr;
    std::optional<bool> controlsTouchMode_; // the mode the insert button's symbol and font are for
    // Kept from one family to the next while their tint holds.
    QColor pickerTint_;
    QPointer<FamilyPickerButton> variantPicker_;
    QPointer<FamilyPickerButton> formatPicker_;
    QPointer<FamilyPickerButton> combinedPicker_;
    QList<QWidget*> separatePickers_;
    CapsuleButton* countBadge_ = nullptr;
    CapsuleButton* hiddenBadge_ = nullptr;
    QList<QWidget*> nameBadges_; // the count and the hidden badge, when shown
    // The text column as last laid out.
    QStringList titleLines_;
    QFont titleFont_;
    qreal textTop_ = 0;
    QString maker_;
    CapsuleLabel typeLabel_;
    QList<RackBadge> stripBadges_; // groups, tags and the overflow
    QRectF overflowRect_;
    bool hasOverflow_ = false;
    QString overflowHelp_;
    QVariantAnimation* animation_ = nullptr;
    qreal hoverLevel_ = 0;     // 0…1, animated
    qreal selectionLevel_ = 0; // 0…1, animated
    QPointF pressPoint_;
    bool pressed_ = false;
};

} // namespace orvane
