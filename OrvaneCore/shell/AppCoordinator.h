#pragma once
// The one coordinator of an edition's process: it owns the plug-in library that every window
// shows, runs the launch sequence (`start`), routes the global hot keys to the quick-search
// panel and the wheel, inserts the plug-in of a number-pad digit and brings the library window
// to the front. Made by the edition's program before its windows; the windows hand it their
// open-window action.

#include "OrvaneCore/quick/FavoritesWheelController.h"
#include "OrvaneCore/quick/HotKeyTarget.h"
#include "OrvaneCore/quick/QuickPanelController.h"
#include "family/CaptureActivity.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class AccessibilityPermission;
class AudioPlugin;
class HotKeyManager;
class InsertionCenter;
class NumpadSlotsStore;
class PluginLibrary;
class ToastController;
class VisualMerge;

class AppCoordinator : public QObject {
    Q_OBJECT

public:
    // Opens the window of an identifier, or brings it to the front when it is open.
    using OpenWindowAction = std::function<void(const QString& windowID)>;

    static inline const QString libraryWindowID = QStringLiteral("library");

    // A null member or an unset value stands for the shared one: a new library owned by the
    // coordinator, the main bundle's identifier, this process.
    struct Collaborators {
        PluginLibrary* library = nullptr;
        AccessibilityPermission* permission = nullptr;
        const family::CaptureActivity* captureActivity = nullptr;
        NumpadSlotsStore* numpadSlots = nullptr;
        InsertionCenter* insertions = nullptr;
        ToastController* toasts = nullptr;
        std::optional<QString> bundleIdentifier{};
        std::optional<qint32> processIdentifier{};
        // Right after the launch scan; the offer of visualMerge() when empty.
        std::function<void(const PluginLibrary&)> launchOffer{};
        // The favourites wheel's window and stores; its digits go to insertNumpadSlot(). Without a
        // window factory there is no wheel.
        FavoritesWheelController::Collaborators wheel{};
        HotKeyManager* hotKeys = nullptr;
        // The settings of the hot keys.
        platform::UserDefaults* defaults = nullptr;
        // Without a factory there is no quick-search panel (a program without windows).
        QuickPanelController::PanelFactory quickPanelFactory{};
        QuickPanelController::Collaborators quickPanel{};
    };

    // Option+Space, and Option+Shift+Space while "secondaryHotKeyEnabled" is on.
    static constexpr quint32 primaryHotKeyModifiers = 2048;
    static constexpr quint32 secondaryHotKeyModifiers = 2048 + 512;

    explicit AppCoordinator(QObject* parent = nullptr);
    explicit AppCoordinator(const Collaborators& collaborators, QObject* parent = nullptr);
    ~AppCoordinator() override;

    PluginLibrary& library() const { return *library_; }
    // The program's picture merge, made on first use, wired to the capture service and the journal.
    VisualMerge& visualMerge();

    // The launch sequence: the hot keys, the number-pad digits' global keys, the capture-activity record saying
    // this process is not capturing, the permission monitor, the permission prompt when the driver
    // needs it, then the library scan, then the offer to merge the pictures. Returns at once;
    // launchScanFinished() follows the scan.
    void start();
    // Inserts the plug-in on the digit's slot, after handing it to `willInsert`; true when an
    // insertion was asked for. An empty slot or a plug-in gone from the library gives a toast.
    bool insertNumpadSlot(int digit, const std::function<void(const AudioPlugin&)>& willInsert = {});
    // Opens the library window or brings it to the front.
    void showLibrary();
    void setOpenWindowAction(OpenWindowAction action) { openWindowAction_ = std::move(action); }

    // Made on first use; null without a panel factory.
    QuickPanelController* quickPanel();
    // Made on first use; null without a window factory.
    FavoritesWheelController* wheel();
    // The quick search shows in every state but visible with the keyboard, where it hides; the
    // wheel first takes the quick panel away. The two are never on screen together.
    void toggle(HotKeyTarget target);
    void showQuickSearch();
    // Orders the quick panel out, then shows the wheel.
    void showWheel();
    // Registers or releases Option+Shift+Space after "secondaryHotKeyEnabled".
    void updateSecondaryHotKey();
    // What Option+Space opens is read at every press; Option+Shift+Space opens the other one.
    void handlePrimaryHotKey();
    void handleSecondaryHotKey();

    // False once Option+Space was refused; false while Option+Shift+Space is enabled and refused.
    bool hotKeyAvailable() const { return hotKeyAvailable_; }
    bool secondaryHotKeyAvailable() const { return secondaryHotKeyAvailable_; }
    std::optional<quint32> secondaryHotKeyID() const { return secondaryHotKeyID_; }

    static AppCoordinator& shared();
    static std::unique_ptr<AppCoordinator> makeShared();

signals:
    void launchScanFinished();
    void hotKeyAvailableChanged();
    void secondaryHotKeyAvailableChanged();

private:
    NumpadSlotsStore& numpadSlots() const;
    InsertionCenter& insertions() const;
    ToastController& toasts() const;
    HotKeyManager& hotKeys() const;
    platform::UserDefaults& defaults() const;
    void setHotKeyAvailable(bool available);
    void setSecondaryHotKeyAvailable(bool available);

    std::unique_ptr<PluginLibrary> ownedLibrary_;
    PluginLibrary* library_;
    AccessibilityPermission* permission_;
    std::unique_ptr<family::CaptureActivity> ownedCaptureActivity_;
    const family::CaptureActivity* captureActivity_;
    // Reached at first use: the shared ones register hot keys and read the program's settings.
    NumpadSlotsStore* numpadSlots_;
    InsertionCenter* insertions_;
    ToastController* toasts_;
    QString bundleIdentifier_;
    qint32 processIdentifier_;
    OpenWindowAction openWindowAction_;
    std::function<void(const PluginLibrary&)> launchOffer_;
    HotKeyManager* hotKeys_;
    platform::UserDefaults* defaults_;
    QuickPanelController::PanelFactory quickPanelFactory_;
    QuickPanelController::Collaborators quickPanelCollaborators_;
    std::unique_ptr<QuickPanelController> quickPanel_;
    bool hotKeyAvailable_ = true;
    bool secondaryHotKeyAvailable_ = true;
    std::optional<quint32> secondaryHotKeyID_;
    FavoritesWheelController::Collaborators wheelCollaborators_;
    std::unique_ptr<FavoritesWheelController> wheel_;
    std::unique_ptr<VisualMerge> visualMerge_;
};

} // namespace orvane
