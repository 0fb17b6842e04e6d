#pragma once
// The whole content of the quick-search panel: the search field, the scope pills, the result
// list, the number-pad bar, the clean-up bar and the footer with the count and the key hints, on
// a dark translucent rounded card. It holds no data: it draws the model and turns mouse actions
// into model calls; the keys are the panel's. Refreshes are gathered into one per turn of the
// event loop, each reading the rows once.

#include "OrvaneCore/cards/PluginContextMenu.h"
#include "OrvaneCore/cards/ui/PluginContextMenuSource.h"
#include "OrvaneCore/layouts/ui/NumpadBarView.h"
#include "OrvaneCore/quick/FloatingPanel.h"
#include "OrvaneCore/quick/QuickSearchContent.h"
#include "OrvaneCore/quick/ui/StripCleanupBar.h"

#include <QWidget>
#include <memory>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace orvane {

class AccessibilityPermission;
class InsertionCenter;
class QuickResultDelegate;
class QuickResultListModel;
class QuickSearchModel;

class QuickSearchView : public QWidget {
    Q_OBJECT
public:
    // A null member stands for the shared one.
    struct Collaborators {
        AccessibilityPermission* permission = nullptr;
        InsertionCenter* insertions = nullptr;
        StripCleanupBar::Collaborators cleanup{};
        NumpadBarView::Collaborators numpad{};
        PluginContextMenu::Collaborators contextMenu{};
    };

    explicit QuickSearchView(QuickSearchModel& model, QWidget* parent = nullptr);
    QuickSearchView(QuickSearchModel& model, Collaborators collaborators, QWidget* parent = nullptr);
    ~QuickSearchView() override;

    // A QuickPanelController::PanelFactory: the quick panel with this view.
    static std::unique_ptr<FloatingPanel> makePanel(QuickSearchModel& model, QSize size);

    QLineEdit* searchField() const { return searchField_; }
    QListView* list() const { return list_; }
    QuickResultListModel& rows() const { return *rows_; }
    // The pills of the first row, then those of the second.
    QList<QWidget*> pills() const { return pills_; }
    QLabel* emptyLabel() const { return emptyLabel_; }
    QLabel* countLabel() const { return countLabel_; }
    StripCleanupBar* cleanupBar() const { return cleanupBar_; }
    // Runs a refresh now rather than at the next turn of the loop.
    void refreshNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRefresh();
    void rebuildPills();
    QWidget* makePill(const QuickSearchContent::Pill& pill);
    void listClicked(QPoint at);
    void listHovered(QPoint at);
    // The plug-in menu of a family row; chain rows have none.
    void listMenu(QPoint at);
    void scrollToSelection();

    QuickSearchModel& model_;
    AccessibilityPermission& permission_;
    PluginContextMenuSource contextMenu_;
    QLineEdit* searchField_;
    QWidget* pillRows_;
    QHBoxLayout* firstRow_;
    QWidget* secondRowHolder_;
    QHBoxLayout* secondRow_;
    QList<QWidget*> pills_;
    QStackedWidget* results_;
    QLabel* scanningLabel_;
    QListView* list_;
    QWidget* emptyState_; // the symbol above emptyLabel_
    QLabel* emptyLabel_;
    QuickResultListModel* rows_;
    QuickResultDelegate* delegate_;
    StripCleanupBar* cleanupBar_ = nullptr;
    QToolButton* permissionButton_;
    QLabel* countLabel_;
    bool refreshPending_ = false;
};

} // namespace orvane
