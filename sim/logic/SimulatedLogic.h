#pragma once
// The simulated Logic Pro in process: its project, the accessibility tree Logic shows for it,
// the input it takes (an InputReceiver) and what it does in answer. Reactions that take time
// (a menu opening, a key's latency) are scheduled on the injected clock and run when due: before
// each accessibility request and each input, so that on a VirtualClock a driver's waits cost no
// real time. Tests name elements by handle ("track/2/header", "menu/edit/undo") and script
// faults through them. Safe from any thread.
//
// Handles: "menuBar"; "menu/<menu>" (a bar item), "menu/<menu>/menu", "menu/<menu>/<item>",
// "menu/<menu>/<item>/menu" and "menu/<menu>/<item>/<sub>" for a submenu (and so on down); "window/main",
// "window/main/close", "controlBar", "controlBar/libraryButton", "tracksArea", "tracksPane",
// "track/<n>/header" with "/radio", "/name", "/mute", "/solo", "/triangle"; "inspector",
// "inspector/strips", "inspector/strip" with "/midiFx/<i>", "/instrument", "/audioFx/<i>",
// "/input", "/format"; "browser"; "dialog" (a window, or a sheet of the main window), "dialog/ok",
// "dialog/cancel"; "window/<n>" and "window/<n>/close" for the windows beside the main one, with
// "window/<n>/pads" for Drum Machine Designer's scroll area; "popUp", "popUp/<i>".

#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/InputReceiver.h"
#include "platform/ax/Error.h"
#include "sim/logic/LogicContext.h"
#include "sim/logic/LogicDialogs.h"
#include "sim/logic/LogicExtraWindows.h"
#include "sim/logic/LogicInput.h"
#include "sim/logic/LogicMenuBar.h"
#include "sim/logic/LogicPluginLook.h"
#include "sim/logic/LogicProject.h"
#include "sim/logic/LogicScene.h"
#include "sim/logic/LogicSlotMenu.h"
#include "sim/logic/LogicTree.h"
#include "sim/logic/LogicView.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orvane::platform::ax {
class Application;
class Node;
class Value;
} // namespace orvane::platform::ax

namespace orvane::sim::logic {

class SimulatedLogic : public platform::InputReceiver {
public:
    using Duration = platform::Clock::Duration;

    static constexpr double menuBarHeight = LogicMenuBar::height;

    SimulatedLogic(LogicProject project, qint32 pid, platform::Clock& clock);
    ~SimulatedLogic() override;

    std::shared_ptr<platform::ax::Application> application() const;
    qint32 pid() const;
    LogicProject project() const;
    // Runs after each change of the project (selection, stacks, panels, undo), under the
    // simulation's lock, with the project as it now is.
    void setOnChange(std::function<void(const LogicProject&)> onChange);

    // Runs `reaction` once `delay` has passed on the clock, at the first request or input after.
    void after(Duration delay, std::function<void()> reaction);
    // Runs every reaction that is due, in the order they fall due.
    void runDueReactions();
    // How long a pressed menu takes to open (300 ms by default) and a key to take effect (none).
    void setMenuDelay(Duration delay);
    void setKeyLatency(Duration latency);

    // Logic's own windows beside the main one, shown on request.
    using ExtraWindow = LogicExtraWindows::Kind;

    // Plug-in windows begin at this number in process.
    static constexpr quint32 firstWindowNumber = LogicExtraWindows::firstNumber;

    // How `plugin`'s window shows from its next insertion on; the default look otherwise.
    void setPluginLook(const QString& plugin, const LogicPluginLook& look);
    // How a pressed plug-in shows in its slot: `delay` after its press (at once by default), or
    // never (none: Logic failed to load it); under `shownName` when given (Logic shortens long names).
    struct PluginLoad {
        std::optional<Duration> delay{Duration::zero()};
        QString shownName;
        bool operator==(const PluginLoad&) const = default;
    };
    void setPluginLoad(const QString& plugin, const PluginLoad& load);
    // Loads `plugin` in the selected strip's slot `slot` ("inspector/strip/instrument",
    // "…/audioFx/<i>", "…/midiFx/<i>"), as Logic's slot menu does: it shows there (in place of the
    // plug-in the slot held) when and as its load says, and its window opens as its look says.
    // False when the strip has no such slot.
    bool insertPlugin(const QString& slot, const QString& plugin);
    // Opens `plugin`'s window in front (brings it to the front when open), as its slot's « open »
    // button does.
    void openPluginWindow(const QString& plugin);
    void showWindow(ExtraWindow window);
    // The handles of the open windows beside the main one, front to back ("window/100"…). Each but
    // an untitled one has a close button, "window/<n>/close", its AXCloseButton.
    QStringList windowHandles() const;

    // A pop-up menu of `items` left open over the main window ("popUp", "popUp/<i>"), a child of
    // the application, as a context menu is; Escape or a click on Logic's windows closes it.
    void showPopUpMenu(const QStringList& items);
    // A fault: Escape leaves every menu open.
    void setEscapeClosesMenus(bool closes);

    // Creating and deleting tracks (SimulatedLogicTracks.cpp). Track › New Software Instrument
    // Track adds a software-instrument track below the selected one, named with the language's
    // default word and its number ("Inst 8"), and selects it; Track › Delete Track deletes the
    // selected track, or for a track marked to confirm asks first (the dialog, whose OK deletes
    // it). Both can be undone, as can an insertion.
    struct NewTrackLook {
        // Until the track shows.
        Duration delay{std::chrono::milliseconds(200)};
        // The name it gets instead of the default one (one an existing track bears…).
        std::optional<QString> name;
        // The selection goes back to the start track this many times, each `returnAfter` after
        // the new track became selected.
        int returns = 0;
        Duration returnAfter{std::chrono::milliseconds(400)};
        // Logic renames it with the long default word ("Inst 8" becomes "Instrument 8") this long
        // after it shows.
        std::optional<Duration> renamedAfter;
        // Its header shows this long after the track; none: only its Mixer strip shows.
        std::optional<Duration> listedAfter{Duration::zero()};
        // Where it comes: below the selected track (below a stack's sub-tracks), above it, or
        // nowhere (the command does nothing).
        enum class Place { below, above, none };
        Place place = Place::below;
    };
    void setNewTrackLook(const NewTrackLook& look);
    // Deleting the track asks for Logic's confirmation first, as the project's deletion question
    // says (a dialog or a sheet of the main window, with default and cancel buttons, which the
    // project's user may answer after a while). A Track Stack goes with its sub-tracks.
    void markToConfirm(int number);
    // Each time track `from` becomes selected, the selection moves to track `to` `after` later,
    // `times` times at most.
    void returnSelection(int from, int to, Duration after, int times);

    // How the channel strip words its controls, from its next drawing on; all by words by default.
    struct StripLook {
        // Loaded slots' buttons and switch carry no words; the arrow alone has a custom action.
        bool unnamedPluginControls = false;
        // Empty slots' buttons carry no description, only a help naming their section ("MIDI FX slot").
        bool emptySlotsByHelp = false;
        // The input format button carries no words, only its value: known by its place.
        bool formatByPositionOnly = false;
        // Empty slots' buttons carry no words at all.
        bool unwordedEmptySlots = false;
    };
    void setStripLook(const StripLook& look);

    // Where the menus keep their commands (as Logic ships, or nested deeper); the menu bar is
    // built anew.
    using MenuLayout = LogicMenuBar::Layout;
    void setMenuLayout(MenuLayout layout);

    // The windows, the Mixer and the Browser as the driver finds its way among them. Handles:
    // "mixer", "mixer/strips" (its layout area) and "mixer/strip/<n>" for track n's strip in the
    // integrated Mixer (shown while the project's mixerShown), with the slots' handles below it as
    // the inspector's strip has them; "window/<n>/strips" and "window/<n>/strip/<track>" in a
    // separate Mixer window.
    // The main window closes with its close button; Window › Open Main Window shows it again
    // after `delay` (never for none; at once by default).
    void setMainWindowReopenDelay(std::optional<Duration> delay);
    bool mainWindowShown() const;
    // The window the application names as AXMainWindow; the main window's AXMain makes it main again.
    void makeMain(const QString& handle);
    // The strips the integrated Mixer has selected, by track number: the selected track's by
    // default; `numbers` when given (none, two…).
    void setMixerSelection(std::optional<QList<int>> numbers);
    // The Mixer's filters hide the track's strip.
    void hideFromMixer(int number);
    // How long the Library button's press takes to show or hide the Browser (none by default),
    // and whether the button carries its state as AXValue (by default).
    void setBrowserDelay(Duration delay);
    void setLibraryValueShown(bool shown);
    // A hidden element comes back under the element it was hidden from.
    void unhide(const QString& handle);
    // The track headers listed in the tree bottom to top, where they lie unchanged.
    void setHeadersListedReversed(bool reversed);
    // Slot menus (SimulatedLogicSlotMenus.cpp). A slot's plug-in menu opens on AXShowMenu of the
    // slot, or a press of its list button or of the empty slot: "slotMenu", a menu of the
    // application, with items "slotMenu/<i>"; an item that opens a submenu has it as its child
    // "<item>/menu", with items "<item>/<j>". Built at each opening from the Audio Units given,
    // else those of the shared component registry. Escape or a click closes it; pressing a leaf
    // records it, closes the menu and loads its plug-in into the slot as insertPlugin does (a
    // variant loads its plug-in; "No Plug-in" loads nothing).
    void setAudioUnits(std::vector<platform::ComponentRegistry::Component> components);
    // Submenus stay empty until their item is pressed and fill `delay` after (by default), or come
    // filled with the menu.
    void setSlotSubmenus(bool loaded, Duration delay);
    // Opens the slot's menu, as its list button does; false without such a slot.
    bool openSlotMenu(const QString& slot);
    // The leaves pressed, oldest first: "<slot> <titles from the root joined with " › ">".
    QStringList slotMenuPicks() const;
    // Emptying slots (SimulatedLogicCleanup.cpp). The slot menu's "No Plug-in" item, first in the
    // interface language, empties the slot the menu was opened from. The item shows worded (by
    // default), or below a search field under a title the driver's words lack (known by its place
    // alone), or not at all.
    enum class NoPluginItem { worded, byPosition, absent };
    void setNoPluginItem(NoPluginItem item);
    // How long after the press the slot shows empty (at once by default); none: it never does.
    void setRemovalDelay(std::optional<Duration> delay);
    // What the menus hold beside what Logic ships, from their next opening on: variants, makers'
    // titles, plug-ins filed elsewhere, Legacy and its legacy menu, stereo-only effects. While
    // `look.legacyMenu`, every slot (an empty slot's button, a loaded slot's group) has a custom
    // action whose name's first line is the language's "Afficher le menu des modules hérités"
    // (then "Target:0x0" and "Selector:(null)"): it opens the legacy menu, "slotMenu" too, after
    // the menu delay. A slot of a Mono strip (an audio strip whose input is Mono, a software
    // instrument's without an instrument) hides `look.stereoOnly` from its Audio FX menu. The
    // strip is drawn anew.
    void setSlotMenuLook(const LogicSlotMenu::Look& look);
    // The gestures that may open a slot's menu: AXPress, AXShowMenu and a click on an empty slot's
    // button; AXShowMenu on a loaded slot's group; AXPress and a click on its « list » button.
    enum class SlotGesture { emptyPress, emptyShowMenu, emptyClick, loadedShowMenu, listPress, listClick };
    // How a slot answers one: with its menu `delay` later (the menu delay when none), with a
    // plug-in's window instead (the slot's plug-in; for an empty slot its strip's instrument, else
    // its first effect, else nothing), or not at all; or the element does not even offer the
    // action (a click does nothing), from the strip's next drawing on. Each opens the menu by
    // default.
    struct GestureAnswer {
        enum class Does { openMenu, openPluginWindow, nothing, absent };
        Does does = Does::openMenu;
        std::optional<Duration> delay;
    };
    // For the slots of `kind` only, when given, before the answer for every kind.
    void setSlotGesture(SlotGesture gesture, const GestureAnswer& answer,
                        std::optional<LogicSlotMenu::Kind> kind = std::nullopt);
    // A fault: the next `times` openings of an Instrument slot's menu show the Audio FX menu.
    void showEffectsMenuOnInstrument(int times);

    // The keyboard focus, the arrow keys and the regions, as a track selection with the arrows
    // meets them. Handles: "editor" (the Piano Roll below the tracks, which takes the focus as
    // Logic's editors do), "regions" (the group of the lanes beside the track headers),
    // "track/<n>/lane" (an AXLayoutArea described as the track's header is, for a track with
    // regions) and "track/<n>/region/<i>" (an AXLayoutItem). setFocus puts the focus on any handle:
    // "track/<n>/name" is a header's text field.
    // What the Up and Down arrows do while the Tracks area has the focus.
    using ArrowEffect = LogicInput::ArrowEffect;
    void setArrowEffect(ArrowEffect effect);
    // Another application comes to the front; activate() or AXFrontmost brings Logic back.
    void sendToBackground();
    // The Tracks pane answers a write of AXFocused with an error, the focus left where it is.
    void setTracksPaneRefusesFocus(bool refuses);

    // A slot and its strip as a driver's click meets them (clicks on a loaded slot's « open »
    // button open its plug-in window, as its AXPress does). Logic draws the selected strip anew:
    // every element of the old one leaves the tree, its frame no longer readable.
    void redrawStrip();
    // The element and everything in it lie `offset` away from where they were drawn, until drawn
    // again.
    void moveElement(const QString& handle, QPointF offset);

    // An audio strip's input format button. Its press, or a click on it, switches the track
    // between Mono and Stereo `delay` later, as Logic does, and the strip is drawn anew (its old
    // elements leave the tree). Faults: the switch never happens (`ignored`); once switched the
    // button shows no value (`unreadableAfter`).
    struct FormatSwitch {
        Duration delay{std::chrono::milliseconds(100)};
        bool ignored = false;
        bool unreadableAfter = false;
    };
    void setFormatSwitch(const FormatSwitch& behaviour);
    // A fault: the button's AXPress answers `error` and does nothing (a click still switches);
    // none: it switches.
    void setFormatPressRefused(std::optional<platform::ax::Error> error);

    // A capture run meets Logic renaming its tracks and its user at work (SimulatedLogicCaptureRun.cpp).
    // Each acts at once; `after` makes one happen at a set moment, or at the next request.
    // Logic names a default-named track ("Inst 8", "Instrument 8") after the instrument it receives.
    void setRenamedToInstrument(bool renamed);
    // The user renames or deletes a track (without Logic's question), or closes the main window.
    void renameTrack(int number, const QString& name);
    void deleteTrackNow(int number);
    void closeMainWindow();
    // The integrated Mixer's "AXSelectedChildren" takes a write of strips, selecting the first's
    // track, or answers `error` and keeps its selection.
    void setMixerSelectionRefused(std::optional<platform::ax::Error> error);
    // Logic reopens the Browser, when it is closed, as each plug-in it loads shows in its slot.
    void setBrowserReopenedOnInsertion(bool reopened);
    // A fault: pressing the Library button leaves the Browser open (it still opens a closed one).
    void setLibraryButtonStuck(bool stuck);
    // Edit › Undo does nothing to the step that loaded `plugin`: it stays the last step.
    void setUndoStuck(const QString& plugin, bool stuck);
    // Drum Machine Designer loaded on a software-instrument track turns it into a Track Stack of
    // two sub-tracks, one step of the history; when `undone` is false, Edit › Undo leaves it so.
    void setStackUndone(bool undone);
    // Logic quits at a set moment: as it is about to load its `count`-th plug-in from now on
    // (every load counts, a utility's too), when asked for a new track, or when asked to delete
    // a track. None: only when told.
    struct QuitMoment {
        enum class When { insertion, newTrack, deleteTrack };
        When when = When::insertion;
        int count = 1;
        bool operator==(const QuitMoment&) const = default;
    };
    void setQuitMoment(std::optional<QuitMoment> moment);
    // Runs once Logic has quit, for whatever reason, under the simulation's lock: a test takes it
    // out of its Workspace (the program ends by itself).
    void setOnQuit(std::function<void()> onQuit);
    // Runs `reaction` under the simulation's lock once the `count`-th plug-in loaded from now on
    // shows in its slot (before its window opens).
    void afterInsertion(int count, std::function<void()> reaction);

    // What its windows show now, at its elements' frames.
    LogicScene scene() const;
    // Grows at each change of what its windows show, so that they are drawn again only then.
    quint64 revision() const;
    // The main window now lies at `frame` (a window manager moved or resized it): every element in
    // it follows, and the project keeps the frame.
    void moveMainWindow(const QRectF& frame);
    // Comes to the front, as when its Dock icon is clicked or its window is.
    void activate();

    // The element of a handle, null when there is none (or it is hidden).
    std::shared_ptr<platform::ax::Node> node(const QString& handle) const;
    // The owners of the open menus (bar items, then submenu items), outermost first.
    QStringList openMenus() const;
    // The handle of the element with keyboard focus, empty when none has it.
    QString focus() const;
    void setFocus(const QString& handle);

    // Faults. A hidden element leaves the tree, and stays out when its part is drawn again; a
    // renamed one shows `text` as its title (its description when it has no title).
    void hide(const QString& handle);
    void rename(const QString& handle, const QString& text);
    // How long requests to the element take (none: as the application's); an empty handle sets
    // the whole application's. Longer than a request's time-out is a hung reply.
    void setResponseTime(const QString& handle, std::optional<Duration> duration);
    // `action` on the element answers `error` and does nothing.
    void refuseAction(const QString& handle, const QString& action, platform::ax::Error error);
    // `action` on the element does its work but answers CannotComplete (-25204), as a press Logic
    // is slow to acknowledge does.
    void acknowledgeLate(const QString& handle, const QString& action);
    // Runs `reaction` under the simulation's lock as an action reaches an element, before the
    // action does its work (a refused one excepted), with the element's handle and the action's
    // name: the user at work at that moment (a key, a click, a track deleted). None by default.
    void setOnAction(std::function<void(const QString& handle, const QString& action)> reaction);
    // A modal dialog in front of the main window until answered: clicks elsewhere and menu
    // presses do nothing, Escape presses its Cancel button.
    void showDialog(const QString& message);
    // The same question as a sheet of the main window (no window of its own) when `sheet`.
    void showQuestion(const QString& message, bool sheet);
    void answerDialog(bool ok);
    bool dialogShown() const;
    // The application quits: every request fails as a quit application's, input is refused.
    void quit();
    // Whether it has quit (through quit() or its Quit command).
    bool hasQuit() const;

    // What reached it and what it did, in order: "key down 125 0x0", "mouse leftUp 1300,120",
    // "press menu/edit/undo AXPress", "command edit/undo", "undo <action>", "select 2"…
    QStringList log() const;

    void receiveKey(quint16 keyCode, quint64 flags, bool down) override;
    bool offerMouse(Mouse kind, QPointF point, bool frontmostOnly) override;

    SimulatedLogic(const SimulatedLogic&) = delete;
    SimulatedLogic& operator=(const SimulatedLogic&) = delete;

private:
    using NodePtr = std::shared_ptr<platform::ax::Node>;

    QString text(LogicTexts::Text text) const;
    void changed();

    void buildMainWindow();
    // Puts the window's fixed parts where its frame says.
    void placeMainWindow();
    void layoutHeaders();
    // The lanes of the tracks with regions, beside their headers, built anew.
    void layoutLanes();
    void updateHeader(const LogicProject::Track& track);
    // The inspector's strip, and unless told otherwise the integrated Mixer, built anew.
    void buildStrip(bool withMixer = true);
    void buildBrowser();
    // A channel strip of `track` with its slots, their handles under `handle`.
    NodePtr buildStripNode(const QString& handle, const LogicProject::Track& track, const QRectF& frame);
    // The integrated Mixer, built anew, or taken away while the project hides it.
    void buildMixer();
    // The Mixer's layout area in a separate Mixer window, its strips' handles under `prefix`.
    void buildMixerWindow(const QString& prefix, const QRectF& frame, const NodePtr& window);
    void toggleBrowser();

    // Loading plug-ins (SimulatedLogicLoading.cpp).
    // A software instrument's variant sets its track's format ("External Instrument › Mono").
    bool loadPlugin(const QString& slot, const QString& plugin,
                    std::optional<LogicProject::Input> format = std::nullopt);
    // The plug-in now shows in the slot at `place` ("audioFx/2") of track `number`.
    void placePlugin(int number, const QString& slot, const QString& place, const QString& plugin,
                     std::optional<LogicProject::Input> format);
    // Track `number`'s strip in the integrated Mixer, built anew in its place (the others kept).
    void redrawMixerStrip(int number);
    // The Audio Units the slot's menu of `kind` lists: the MIDI-controlled effects among the
    // effects too in the Audio FX menu of a track marked so.
    std::vector<platform::ComponentRegistry::Component> slotMenuComponents(const QString& slot,
                                                                           LogicSlotMenu::Kind kind) const;

    // Slot menus.
    void openSlotMenuLocked(const QString& slot, bool legacy = false);
    // As Logic does on a gesture: once `delay` has passed, if the slot is still drawn.
    void openSlotMenuAfter(Duration delay, const QString& slot, bool legacy);
    // The gestures of a strip's slot `slot` (and of its « list » button when `loaded`), as the
    // answers say; `plugin` is the window a gesture may open instead.
    void addSlotGestures(const QString& slot, bool loaded, const QString& plugin);
    void answerSlotGesture(SlotGesture gesture, const QString& slot, const QString& plugin);
    GestureAnswer slotGestureAnswer(SlotGesture gesture, const QString& slot) const;
    bool offersSlotGesture(SlotGesture gesture, const QString& slot) const;
    // The track whose strip holds `slot` (the selected one for the inspector's); 0 when none.
    int trackOfSlot(const QString& slot) const;
    void addSlotMenuItems(const QString& owner, const NodePtr& menu, const std::vector<LogicSlotMenu::Entry>& entries,
                          const QStringList& path, QRectF frame);
    void fillSlotSubmenu(const QString& item);
    void pressSlotMenuItem(const QString& item);
    // Loads the plug-in pressed in `slot`'s menu into that slot, replacing what was there.
    void loadSlotMenuPick(const QString& slot, const QString& plugin, std::optional<LogicProject::Input> format);
    void closeSlotMenu();
    // The slot menu and the submenus open down to the item pressed last, as drawn.
    void appendSlotMenus(LogicScene& scene) const;
    // The no-plug-in item of a slot menu just built, as setNoPluginItem says.
    void shapeNoPluginItem(std::vector<LogicSlotMenu::Entry>& menu) const;
    // Empties the slot of that handle (the inspector's strip or a Mixer's) once the removal delay
    // has passed.
    void removeSlotPlugin(const QString& slot);

    void runCommand(const QString& command);
    void select(int number);
    void toggleStack(int number);
    void undo();
    // Tracks.
    void createTrack();
    // Track Stacks (SimulatedLogicStacks.cpp).
    // Where a track created while `selected` is selected goes in the project's list, none for nowhere.
    std::optional<qsizetype> newTrackRow(int selected) const;
    // The tracks deleting `number` deletes: it, and a stack's sub-tracks.
    QList<int> deletedWith(int number) const;
    // Logic's question before deleting `number`, and the project's user answering it.
    void askBeforeDeleting(const LogicProject::Track& track);
    void deleteSelectedTrack();
    void deleteTrack(int number);
    // A step of the history that undoing restores `before` from.
    void pushUndo(const QString& action, const QList<LogicProject::Track>& before);
    // The returns of the selection due once track `number` is selected.
    void scheduleSelectionReturns(int number);
    // The selected track's first region moves `bars` bars.
    void moveRegion(int bars);
    // The button of a strip at `point` (a loaded slot's « open », an input format, a slot's), empty
    // when none; a click on one.
    QString hitStrips(QPointF point) const;
    void clickStrip(const QString& button);
    // A capture run (SimulatedLogicCaptureRun.cpp).
    // The track takes the instrument's name when renamedToInstrument_ and its name is a default one.
    void nameAfterInstrument(LogicProject::Track& track, const QString& instrument);
    // A write of the integrated Mixer's "AXSelectedChildren".
    platform::ax::Error selectInMixer(const platform::ax::Value& strips);
    // Whether Logic quits now instead of doing `when` (it has quit when true).
    bool quitsAt(QuitMoment::When when);
    // Counts a plug-in shown in its slot and runs the reactions due at that count.
    void runInsertionReactions();
    // Whether Edit › Undo leaves the step as it is.
    bool undoStuck(const LogicProject::UndoEntry& entry) const;
    // Track `number` becomes the Track Stack Drum Machine Designer makes of it.
    void turnIntoDrumStack(int number);
    // The input format button of track `number`'s strip pressed or clicked.
    void switchInputFormat(int number);
    // The format button's AXPress refused while the format switch says so.
    void refuseFormatPress(const QString& button);

    LogicContext context_;
    LogicTree tree_;
    LogicProject project_;
    LogicMenuBar menuBar_;
    LogicDialogs dialogs_;
    LogicInput input_;
    LogicExtraWindows windows_;
    LogicView view_;
    // The plug-in of each loaded slot's « open » button drawn, by the button's handle.
    QHash<QString, QString> openButtons_;
    // The input format buttons drawn: the track of each, by the button's handle.
    QHash<QString, int> formatButtons_;
    FormatSwitch formatSwitch_;
    std::optional<platform::ax::Error> formatPressRefused_;
    // The tracks whose format button shows no value.
    QSet<int> unreadableFormats_;
    QHash<int, NodePtr> headers_;
    QList<int> shownHeaders_;
    QHash<QString, PluginLoad> loads_;
    StripLook stripLook_;
    // Tracks.
    struct SelectionReturn {
        int from = 0;
        int to = 0;
        Duration after{};
        int times = 0;
    };
    NewTrackLook newTrackLook_;
    std::vector<SelectionReturn> selectionReturns_;
    // The track Logic's question asks to delete.
    std::optional<int> pendingDeletion_;
    std::function<void(const LogicProject&)> onChange_;
    // The windows, the Mixer and the Browser.
    std::optional<Duration> mainWindowReopenDelay_{Duration::zero()};
    QString mainHandle_ = QStringLiteral("window/main");
    std::optional<QList<int>> mixerSelection_;
    QSet<int> mixerHidden_;
    Duration browserDelay_{0};
    bool libraryValueShown_ = true;
    bool headersReversed_ = false;
    // Slot menus.
    struct SlotMenuItem {
        const LogicSlotMenu::Entry* entry = nullptr;
        QStringList path;
        QRectF frame;
    };
    std::optional<std::vector<platform::ComponentRegistry::Component>> audioUnits_;
    bool slotSubmenusLoaded_ = false;
    Duration slotSubmenuDelay_{std::chrono::milliseconds(300)};
    QString slotMenuSlot_;
    // The item whose submenu was opened last; its ancestors' submenus show with it.
    QString slotMenuShown_;
    std::vector<LogicSlotMenu::Entry> slotMenu_;
    QHash<QString, SlotMenuItem> slotMenuItems_;
    QStringList slotMenuPicks_;
    NoPluginItem noPluginItem_ = NoPluginItem::worded;
    std::optional<Duration> removalDelay_{Duration::zero()};
    LogicSlotMenu::Look slotMenuLook_;
    // By gesture and slot kind (none for every kind).
    std::map<std::pair<SlotGesture, std::optional<LogicSlotMenu::Kind>>, GestureAnswer> slotGestures_;
    // The empty slots' buttons and the « list » buttons drawn, by handle: what a click on one does.
    struct SlotClickTarget {
        SlotGesture gesture = SlotGesture::emptyClick;
        QString slot;
        QString plugin;
    };
    QHash<QString, SlotClickTarget> slotClickTargets_;
    int effectsMenusOnInstrument_ = 0;
    // A capture run.
    bool renamedToInstrument_ = false;
    std::optional<platform::ax::Error> mixerSelectionRefused_;
    bool browserReopened_ = false;
    bool libraryButtonStuck_ = false;
    QSet<QString> stuckUndos_;
    bool stackUndone_ = true;
    std::optional<QuitMoment> quitMoment_;
    int insertionsBeforeQuit_ = 0;
    int insertionsShown_ = 0;
    std::multimap<int, std::function<void()>> insertionReactions_;
};

} // namespace orvane::sim::logic
