#pragma once
// The library window: the toolbar with its search field, the sidebar and the detail (the chains
// screen or the library screen with its plug-ins and the number-pad bar), and the capture sheet
// that follows the pending request. It holds one ContentView and redraws on its changes, at most
// once per turn of the event loop.

#include "OrvaneCore/cards/SidebarModel.h"
#include "OrvaneCore/layouts/ui/NumpadBarView.h"
#include "OrvaneCore/shell/ContentView.h"
#include "platform/Prompter.h"
#include "platform/UserDefaults.h"

#include "platform/ui/TurnCoalescer.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <utility>

class QButtonGroup;
class QDialog;
class QLineEdit;
class QSlider;
class QSplitter;
class QStackedWidget;
class QToolButton;

namespace orvane {

class AccessibilityPermission;
class DAWWarningCenter;
class LibraryScreen;
class SidebarView;
class UnsizedPage;

class ContentViewWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize minimumContentSize{900, 560};

    // Null members and unset functions stand for the shared ones and the program's defaults.
    struct Collaborators {
        ContentView::Collaborators content{};
        // Its capture, window and clearing callbacks are the window's unless set.
        SidebarModel::Collaborators sidebar{};
        AccessibilityPermission* permission = nullptr;
        DAWWarningCenter* warnings = nullptr;
        NumpadBarView::Collaborators numpad{};
        // The chains screen's prompts and its "selectedChainID" setting.
        platform::Prompter* prompter = nullptr;
        platform::UserDefaults* chainDefaults = nullptr;
        // The capture sheet of a request; unset: CaptureSheet on the window's stores.
        std::function<QDialog*(ContentView& view, const CaptureSheetRequest& request, QWidget* parent)>
            makeCaptureSheet{};
    };

    explicit ContentViewWindow(PluginLibrary& library, QWidget* parent = nullptr);
    ContentViewWindow(PluginLibrary& library, Collaborators collaborators, QWidget* parent = nullptr);

    ContentView& contentView() const { return *view_; }
    SidebarView& sidebar() const { return *sidebar_; }
    QLineEdit& searchField() const { return *search_; }
    // The toolbar's controls, by the item they stand for.
    QToolButton& quickSearchButton() const { return *quickSearch_; }
    QToolButton& favoritesButton() const { return *favorites_; }
    QToolButton& hiddenItemsButton() const { return *hiddenItems_; }
    QToolButton& numpadButton() const { return *numpad_; }
    QToolButton& stripCleanupButton() const { return *stripCleanup_; }
    QToolButton& touchModeButton() const { return *touchMode_; }
    QList<QToolButton*> layoutButtons() const;
    QSlider& cardWidthSlider() const { return *cardWidth_; }
    bool showsCardWidthSlider() const;
    QToolButton& visualsButton() const { return *visuals_; }
    QToolButton& rescanButton() const { return *rescan_; }
    // The detail: the chains screen or the library screen.
    QWidget* currentScreen() const;
    QWidget& chainsScreen() const { return *chainsScreen_; }
    QWidget& libraryScreen() const { return *libraryScreen_; }
    // The library screen's header, plug-ins, empty state or first scan's progress.
    LibraryScreen& libraryBody() const { return *libraryBody_; }
    QWidget& numpadSection() const { return *numpadSection_; }
    // The open capture sheet, else null.
    QDialog* captureSheet() const { return sheet_.data(); }

    // Brings everything up to date now.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildToolbar();
    QWidget* buildChainsScreen(const Collaborators& collaborators);
    QWidget* buildLibraryScreen(const Collaborators& collaborators);
    void followCaptureRequest();
    // Applies the item unless the button shows it already: a new icon lays the toolbar out again.
    void present(QToolButton& button, const ContentViewToolbar::Item& item);

    ContentView* view_;
    std::function<QDialog*(ContentView&, const CaptureSheetRequest&, QWidget*)> makeCaptureSheet_;
    platform::TurnCoalescer* refreshes_ = nullptr;
    SidebarView* sidebar_ = nullptr;
    QSplitter* split_ = nullptr;
    bool placedSidebar_ = false;
    QLineEdit* search_ = nullptr;
    QToolButton* quickSearch_ = nullptr;
    QToolButton* favorites_ = nullptr;
    QToolButton* hiddenItems_ = nullptr;
    QToolButton* numpad_ = nullptr;
    QToolButton* stripCleanup_ = nullptr;
    QAction* stripCleanupAction_ = nullptr;
    QToolButton* touchMode_ = nullptr;
    QButtonGroup* layouts_ = nullptr;
    QSlider* cardWidth_ = nullptr;
    QAction* cardWidthAction_ = nullptr;
    QToolButton* visuals_ = nullptr;
    QToolButton* rescan_ = nullptr;
    QStackedWidget* detail_ = nullptr;
    QWidget* chainsScreen_ = nullptr;
    UnsizedPage* chainsPage_ = nullptr;
    QWidget* libraryScreen_ = nullptr;
    LibraryScreen* libraryBody_ = nullptr;
    QWidget* numpadSection_ = nullptr;
    NumpadBarView* numpadBar_ = nullptr;
    QPointer<QDialog> sheet_;
    // By button: the item it shows and its icon's pixel ratio.
    QHash<const QToolButton*, std::pair<ContentViewToolbar::Item, qreal>> presented_;
};

} // namespace orvane
