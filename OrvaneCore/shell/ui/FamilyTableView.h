#pragma once
// The library's "list" layout: a table of the listed families over FamilyTableModel, painted by
// FamilyTableDelegate with fixed-height rows. Its selection (by family id) and scroll position
// survive a reset. Gestures: in touch mode a click inserts the row's plug-in and the selection
// empties right after; a double click inserts the clicked row's, Return the current row's; a
// right click opens the menu of the row under the pointer; a row drags its plug-in's key.

#include "OrvaneCore/cards/CardPictures.h"
#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "OrvaneCore/cards/ui/PluginViewActions.h"
#include "OrvaneCore/shell/FamilyTableModel.h"
#include "OrvaneCore/shell/ui/FamilyTableDelegate.h"

#include <QHash>
#include <QSet>
#include <QTableView>
#include <optional>

namespace orvane {

class FamilyTableView : public QTableView {
    Q_OBJECT

public:
    // Its `defaults` are unused: the table is told its touch mode.
    using Collaborators = PluginViewActions::Collaborators;

    explicit FamilyTableView(const Collaborators& collaborators, QWidget* parent = nullptr);
    ~FamilyTableView() override;

    // The listed families; with a context their order is the manual one and "Ordre" shows.
    void setFamilies(const QList<PluginFamily>& families, const std::optional<FavoriteReorderContext>& context,
                     bool touchMode);
    const FamilyTableModel& table() const { return model_; }
    QStringList selectedIDs() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void updateGeometries() override;

private:
    void insertRow(int row);
    // The text columns after "Nom" take their content's width (their header's included) and
    // "Nom" takes the rest, a name too long for it cut short; only when that leaves "Nom" under
    // its minimum do they give up room down to their own minimum, save those the user sized by
    // hand. Narrower still, the table scrolls sideways.
    void fitColumns();
    void applyColumns();
    void layOutColumns();
    // The width that shows the section's title whole, and the sort indicator of the sorted one.
    int headerWidth(int section, bool sorted) const;

    PluginViewActions actions_;
    FamilyTableModel model_;
    CardPictures smallPictures_;
    CardPictures largePictures_;
    FamilyTableDelegate* delegate_;
    std::optional<FavoriteReorderContext> context_;
    std::optional<std::pair<int, QPoint>> dragStart_;
    // By section: the width a text column asks for; the ones sized by hand keep theirs.
    FamilyTableDelegate::ContentWidths content_;
    QHash<int, int> naturalWidths_;
    QSet<int> sizedByHand_;
    bool fitting_ = false;
};

} // namespace orvane
