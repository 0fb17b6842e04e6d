#pragma once
// The library window's grid of plug-in cards: a list view in icon mode over the listed families,
// painting every visible card through PluginCardDelegate, so 20,000 plug-ins scroll without a
// widget per card. Clicks go by the painted parts' rectangles (star, arrows, pickers, hidden
// badge, else insertion), a right click opens the plug-in's context menu, a drag carries the
// plug-in's component key, and the card under the pointer animates its hover look.

#include "OrvaneCore/cards/CardGridMetrics.h"
#include "OrvaneCore/cards/CardPictures.h"
#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "OrvaneCore/cards/PluginFamilyListModel.h"
#include "OrvaneCore/cards/ui/PluginCardView.h"
#include "OrvaneCore/cards/ui/PluginViewActions.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QListView>
#include <QPoint>
#include <QVariantAnimation>
#include <optional>

namespace orvane {

class PluginCardDelegate;

class PluginCardGrid : public QListView {
    Q_OBJECT

public:
    using Collaborators = PluginViewActions::Collaborators;

    explicit PluginCardGrid(const Collaborators& collaborators, QWidget* parent = nullptr);
    ~PluginCardGrid() override;

    // Resets the model unless the same ids come in the same order.
    void setFamilies(const QList<PluginFamily>& families);
    const PluginFamilyListModel& families() const { return model_; }
    // The library window's favourite-order context; none hides every order arrow.
    void setReorderContext(const std::optional<FavoriteReorderContext>& context);
    // Reads "gridCardWidth" and "touchMode" again and lays the cells out anew.
    void refreshSettings();

    const CardGridMetrics& metrics() const { return metrics_; }
    // The card painted for a row, in viewport coordinates.
    std::optional<PluginCardView> card(int row) const;
    // From 0 (at rest) to 1 (under the pointer).
    qreal hover(int row) const;
    QVariantAnimation& hoverAnimation() { return hoverAnimation_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Away (another layout) and back, the grid opens on the card that was first in view, or at
    // the top when that family is no longer listed; the old offset would point elsewhere once the
    // list, the card width or touch mode changed meanwhile.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Press {
        int row;
        QPoint position;
        PluginCardView::Part part;
    };
    // A family's badge row, while the library hands the same member lists.
    struct KnownBadgeRow {
        QList<AudioPlugin> variants; // held, so that a list shared with them is the same list
        QList<AudioPlugin> matching;
        std::optional<QString> preferredKey;
        int row;
    };
    struct ListedBadgeRows {
        QList<PluginFamily> families;
        QList<PluginCardModel> rows;
    };
    // The row and card under a viewport point.
    std::optional<std::pair<int, PluginCardView>> cardAt(const QPoint& position) const;
    // The distinct badge rows of the listed families, from which every card gets the lines the
    // widest of them needs at the cell's width.
    void noteBadgeRows();
    // The index in knownBadgeRows_ of the badge row of the family's card.
    int badgeRow(const PluginFamily& family, const PluginCardModel::Stores& stores);
    // After a change of the stores that choose each card's representative.
    void forgetBadgeRows();
    void layOutCells();
    void setHoveredRow(std::optional<int> row);
    void click(int row, PluginCardView::Part part);
    // One viewport repaint per turn of the main queue, whatever the number of store changes.
    void scheduleRepaint();

    PluginViewActions actions_;
    const platform::UserDefaults& defaults_;

    PluginFamilyListModel model_;
    CardPictures pictures_;
    PluginCardDelegate* delegate_;
    CardGridMetrics metrics_;
    QList<PluginCardModel> badgeRows_;
    QHash<QString, KnownBadgeRow> badgeRowOf_;
    QList<PluginCardModel> knownBadgeRows_;
    QHash<QString, int> badgeRowIndex_;
    QList<ListedBadgeRows> recentLists_; // the last two, newest first
    bool badgeRecheckPending_ = false;
    std::optional<Press> press_;
    std::optional<int> hoveredRow_;
    std::optional<int> leavingRow_;
    qreal leavingFrom_ = 0;
    QVariantAnimation hoverAnimation_;
    bool repaintPending_ = false;
    std::optional<QString> firstInView_; // set while hidden
};

} // namespace orvane
