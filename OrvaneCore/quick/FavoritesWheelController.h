#pragma once
// Puts the favourites wheel on screen and runs it: centred under the pointer in its 528 × 528
// panel, it follows the pointer sixty times a second for the hovered slot, reads keys, clicks,
// scrolls and the release of Option, pops up a plug-in's variants on a right click, and hides on
// Escape, on a click elsewhere, when its panel loses the keyboard and before every insertion.
// The shell makes one, on first use; the ui side makes its panel and view through a factory.

#include "OrvaneCore/quick/FavoritesWheelModel.h"
#include "OrvaneCore/quick/FloatingPanel.h"
#include "OrvaneCore/quick/KeyPress.h"
#include "platform/Clock.h"
#include "platform/DelayedWork.h"
#include "platform/MenuItem.h"
#include "platform/PointerState.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class AudioPlugin;
class PluginLibrary;
class PluginVariantStore;
class ScreenProvider;

namespace platform {
class MainQueue;
}

class FavoritesWheelController : public QObject {
    Q_OBJECT

public:
    // What the ui side makes once for the controller: the panel showing the wheel's view, whose
    // mouse events inside it go to the handlers below.
    struct Window {
        std::unique_ptr<FloatingPanel> panel;
        std::function<void(bool reduce)> setReduceMotion{};
    };
    using WindowFactory = std::function<Window(FavoritesWheelController&)>;
    // Shows a menu at a global point and returns once it closed.
    using MenuPresenter = std::function<void(const QList<platform::MenuItem>&, QPoint)>;
    // AppCoordinator::insertNumpadSlot.
    using NumpadInsert = std::function<bool(int digit, const std::function<void(const AudioPlugin&)>& willInsert)>;

    // One scroll-wheel event in the panel. A touchpad's deltas are precise (points); a wheel
    // mouse's are not, and each event turns a page.
    struct Scroll {
        QPointF delta{}; // positive upwards and leftwards
        bool precise = false;
        bool began = false;    // the first event of a gesture
        bool momentum = false; // an event of the gesture's momentum
    };

    // A null member or an unset function stands for the shared one; the window factory is needed.
    struct Collaborators {
        FavoritesWheelModel::Collaborators model{};
        WindowFactory window{};
        MenuPresenter menu{};
        NumpadInsert insertNumpadSlot{};
        ScreenProvider* screens = nullptr;
        platform::PointerState* pointer = nullptr;
        platform::MainQueue* queue = nullptr;
        PluginVariantStore* variants = nullptr;
        // Whether motion is reduced; read at each showing. Unset: the desktop's setting.
        std::function<bool()> reduceMotion{};
        // Whether a window of this program lies at a global point. Unset: any of its visible windows.
        std::function<bool(QPoint)> isOurWindowAt{};
    };

    static constexpr platform::Clock::Duration tickInterval = std::chrono::microseconds(1'000'000 / 60);

    FavoritesWheelController(PluginLibrary& library, Collaborators collaborators, QObject* parent = nullptr);
    ~FavoritesWheelController() override;

    FavoritesWheelModel& model() { return *model_; }
    FloatingPanel& panel() const { return *window_.panel; }
    bool isShown() const { return isShown_; }
    bool isReleaseArmed() const { return releaseArmed_; }

    // Nothing when shown.
    void show();
    // Nothing when hidden.
    void hide();
    void toggle();

    // The frame centred on `mouse`, kept inside the visible frame of the pointer's screen (else
    // the main one; unclamped without screens), its top edge last. Y downwards.
    static QRect panelFrame(const ScreenProvider& screens, QPoint mouse);

    // The panel's mouse events, at global points; each is consumed.
    void handlePress(QPoint global);
    void handleRelease(QPoint global);
    void handleRightPress(QPoint global);
    void handleScroll(const Scroll& scroll);
    // Letting go of Option, when release-to-insert is armed, inserts what lies at the pointer's
    // angle or hides the wheel.
    void handleFlagsChanged(Qt::KeyboardModifiers modifiers);
    // True for every key without Command or Control, handled or not.
    bool handleKey(const KeyPress& key);

    // The header, a separator and one item per variant (the preferred one checked), or one
    // insertion item for a single variant.
    QList<platform::MenuItem> variantMenu(const WheelItem& item) const;
    // Inserts the plug-in of the key, if the library still has it.
    void variantChosen(const QString& componentKey);

    // The digit of a top-row digit key code.
    static std::optional<int> topRowDigit(quint16 keyCode);

private:
    void tick();
    void scheduleTick();
    void refreshHover();
    // The pointer's offset from the panel's centre, y downwards.
    QPointF offsetOf(QPoint global) const;
    // The slot at a point's angle, with no outer limit; none in the centre zone.
    std::optional<int> slotAt(QPoint global) const;
    void showVariantMenu(const WheelItem& item, QPoint global);

    PluginLibrary& library_;
    std::unique_ptr<FavoritesWheelModel> model_;
    ScreenProvider& screens_;
    platform::PointerState& pointer_;
    platform::MainQueue& queue_;
    PluginVariantStore& variants_;
    platform::UserDefaults& defaults_;
    MenuPresenter menu_;
    NumpadInsert insertNumpadSlot_;
    std::function<bool()> reduceMotion_;
    std::function<bool(QPoint)> isOurWindowAt_;
    Window window_;

    bool isShown_ = false;
    bool releaseArmed_ = false;
    std::optional<int> pressedSlot_;
    bool pressedInCenter_ = false;
    double scrollAccumulator_ = 0;
    bool menuOpen_ = false;
    std::optional<platform::DelayedWork> tick_;
    platform::PointerState::Sample lastSample_;
};

} // namespace orvane
