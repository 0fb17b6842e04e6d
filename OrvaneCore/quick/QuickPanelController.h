#pragma once
// Owns the quick-search panel and its model: shows it on the screen under the pointer with the
// keyboard, hides it, toggles it, and turns the keys typed in it into model operations. Made once
// by AppCoordinator, which hands it the library and how to open the library window; holds no
// widget: the panel comes from a factory (QuickPanel with QuickSearchView in the programs).

#include "OrvaneCore/quick/FloatingPanel.h"
#include "OrvaneCore/quick/KeyPress.h"
#include "OrvaneCore/quick/QuickSearchModel.h"
#include "OrvaneCore/services/ScreenGeometry.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class AudioPlugin;
class PluginLibrary;
class ScreenProvider;

namespace platform {
class MainQueue;
class UserDefaults;
} // namespace platform

class QuickPanelController : public QObject {
    Q_OBJECT

public:
    static constexpr QSize panelSize{640, 556};

    // Makes the panel that draws `model`, `size` large.
    using PanelFactory = std::function<std::unique_ptr<FloatingPanel>(QuickSearchModel& model, QSize size)>;
    // AppCoordinator::insertNumpadSlot: true when an insertion was asked for.
    using InsertNumpadSlot = std::function<bool(int digit, const std::function<void(const AudioPlugin&)>& willInsert)>;

    // A null member stands for the shared one.
    struct Collaborators {
        platform::UserDefaults* defaults = nullptr;
        ScreenProvider* screens = nullptr;
        platform::MainQueue* queue = nullptr;
        InsertNumpadSlot insertNumpadSlot{};
        QuickSearchModel::Collaborators model{};
    };

    QuickPanelController(PluginLibrary& library, std::function<void()> openLibrary, const PanelFactory& panelFactory,
                         Collaborators collaborators, QObject* parent = nullptr);
    ~QuickPanelController() override;

    QuickSearchModel& model() const { return *model_; }
    FloatingPanel& panel() const { return *panel_; }

    // Prepares the model, places the panel again, shows it with the keyboard, then asks for the
    // search field's focus on the next turn of the main queue; in full even when visible.
    void show();
    void hide();
    // Hides a panel that is visible with the keyboard, else shows it.
    void toggle();
    bool isVisible() const { return panel_->isVisible(); }

    // True when the key was consumed. Caps Lock counts as no modifier.
    bool handleKey(const KeyPress& key);

    // Centred at 58 % of the visible height from its bottom, or 40 left of and 20 above the
    // pointer ("cursor"), on the first screen holding the pointer, else the main screen; kept 8
    // inside the visible frame, its top edge last. (0, 0, 640, 556) without a screen.
    static QRect panelFrame(const QList<ScreenGeometry>& screens, const std::optional<ScreenGeometry>& mainScreen,
                            QPoint mouse, const QString& position);
    QRect panelFrame() const;

private:
    platform::UserDefaults& defaults_;
    ScreenProvider& screens_;
    platform::MainQueue& queue_;
    InsertNumpadSlot insertNumpadSlot_;
    std::unique_ptr<QuickSearchModel> model_;
    std::unique_ptr<FloatingPanel> panel_;
};

} // namespace orvane
