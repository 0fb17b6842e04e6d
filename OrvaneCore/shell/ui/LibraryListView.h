#pragma once
// The library window's content until its own views come: the displayed families by name and
// maker, and "Analyse des plugins…" while the first scan runs with nothing to show yet.

#include <QWidget>

class QLabel;
class QStackedWidget;
class QTableView;

namespace orvane {

class LibraryFamiliesModel;
class PluginLibrary;

class LibraryListView : public QWidget {
    Q_OBJECT

public:
    explicit LibraryListView(PluginLibrary& library, QWidget* parent = nullptr);

    // The line shown in place of the list, empty while the list shows.
    QString message() const;
    QTableView& table() const { return *table_; }

private:
    void refresh();

    PluginLibrary& library_;
    LibraryFamiliesModel* model_;
    QStackedWidget* pages_;
    QLabel* message_;
    QTableView* table_;
};

} // namespace orvane
