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

#include <QTableView>
#include <optional>

namespace orvane {

class FamilyTableDelegate;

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
    // "Nom" takes the width the other columns leave, and never less than its minimum: a
    // narrower table scrolls sideways.
    void fitNameColumn();
    void applyColumns();

    PluginViewActions actions_;
    FamilyTableModel model_;
    CardPictures smallPictures_;
    CardPictures largePictures_;
    FamilyTableDelegate* delegate_;
    std::optional<FavoriteReorderContext> context_;
    std::optional<std::pair<int, QPoint>> dragStart_;
};

} // namespace orvane
