#pragma once
// The library window's content until its own screen comes: the card grid of the displayed
// families, and "Analyse des plugins…" while the first scan runs with nothing to show yet.

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace orvane {

class InsertionCenter;
class PluginCardGrid;
class PluginLibrary;

class LibraryListView : public QWidget {
    Q_OBJECT

public:
    // Cards insert through `insertion`.
    LibraryListView(PluginLibrary& library, InsertionCenter& insertion, QWidget* parent = nullptr);

    // The line shown in place of the list, empty while the list shows.
    QString message() const;
    PluginCardGrid& grid() const { return *grid_; }

private:
    void refresh();

    PluginLibrary& library_;
    QStackedWidget* pages_;
    QLabel* message_;
    PluginCardGrid* grid_;
};

} // namespace orvane
