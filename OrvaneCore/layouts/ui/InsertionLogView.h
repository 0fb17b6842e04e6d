#pragma once
// The content of the "Journal d'insertion" window: the shown entries of the insertion centre's
// journal with their times and levels, the notice about older entries, the empty state, the
// banner of the last export and the bar of exports and "Effacer".

#include <QUuid>
#include <QWidget>
#include <optional>

class QLabel;
class QListWidget;

namespace orvane {

namespace platform {
class Workspace;
}

class InsertionCenter;

class InsertionLogView : public QWidget {
    Q_OBJECT

public:
    // `workspace` reveals the exported file; null: the shared one.
    explicit InsertionLogView(InsertionCenter& center, platform::Workspace* workspace = nullptr,
                              QWidget* parent = nullptr);

private:
    // `follow`: scroll to a new last entry; the window opens at the start of the shown entries.
    void showEntries(bool follow);
    void showExport();
    void copySelection() const;

    InsertionCenter& center_;
    platform::Workspace& workspace_;
    QLabel* notice_ = nullptr;
    QListWidget* list_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* banner_ = nullptr;
    QLabel* exportMessage_ = nullptr;
    std::optional<QUuid> lastEntry_;
};

} // namespace orvane
