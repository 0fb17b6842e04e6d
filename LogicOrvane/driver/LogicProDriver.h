#pragma once
// The object through which the Logic edition drives Logic Pro for one operation (an insertion, a
// strip clean-up, a capture run or a language detection): Logic's application element, the
// session's journal routine, and the parts that keep their own state (the interface language, the
// Browser, the slot-menu search, the track list, the strip finder, the project's windows, the
// track selection, the remembered components, the insertion under way), each given the session's
// context. The road's steps (InsertionRoad, InstrumentTrackCreation, StripCleaner,
// StackReplacement) are made for one operation on it; what they share (slots, menus, guarded
// clicks, undo) stays here, in the LogicProDriver*.cpp files by group. One instance per session,
// used on that session's thread.

#include "LogicOrvane/driver/BrowserPanelState.h"
#include "LogicOrvane/driver/ElementWithSnapshot.h"
#include "LogicOrvane/driver/HeaderPosition.h"
#include "LogicOrvane/driver/InputFormat.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/InsertionUnderWay.h"
#include "LogicOrvane/driver/InterfaceLanguage.h"
#include "LogicOrvane/driver/LogicAlerts.h"
#include "LogicOrvane/driver/LogicBrowser.h"
#include "LogicOrvane/driver/LogicContext.h"
#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/LogicServices.h"
#include "LogicOrvane/driver/MIDIControlledPolicy.h"
#include "LogicOrvane/driver/MenuSearch.h"
#include "LogicOrvane/driver/NewTrackReselections.h"
#include "LogicOrvane/driver/NewTrackTarget.h"
#include "LogicOrvane/driver/ProjectWindows.h"
#include "LogicOrvane/driver/RememberedComponents.h"
#include "LogicOrvane/driver/Slot.h"
#include "LogicOrvane/driver/SlotControls.h"
#include "LogicOrvane/driver/StripFinder.h"
#include "LogicOrvane/driver/StripLocation.h"
#include "LogicOrvane/driver/StripSlot.h"
#include "LogicOrvane/driver/TrackList.h"
#include "LogicOrvane/driver/TrackSelection.h"
#include "OrvaneCore/insertion/AXNode.h"
#include "OrvaneCore/model/DAWSession.h"
#include "OrvaneCore/model/InsertionRequest.h"
#include "OrvaneCore/model/InsertionSlot.h"
#include "OrvaneCore/model/PluginType.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orvane::logic {

class InsertionError;
class StackReplacement;
class StripCleaner;

class LogicProDriver : public DAWSession {
public:
    static constexpr float messagingTimeout = 2.0f;

    // Sets the messaging time-out of Logic's application element.
    LogicProDriver(qint32 pid, Log log, LogicServices services = {});
    // Sessions on `services` as the insertion centre lends them, by their own type.
    static DAWSession::Maker<LogicProDriver> maker(LogicServices services) {
        return [services](qint64 processIdentifier, Log log) {
            return std::make_unique<LogicProDriver>(qint32(processIdentifier), std::move(log), services);
        };
    }

    // Its parts keep references to the session's context.
    LogicProDriver(const LogicProDriver&) = delete;
    LogicProDriver& operator=(const LogicProDriver&) = delete;

    // DAWSession.
    void logEnvironment() override;
    QString insert(const InsertionRequest& request) override;
    QString clear(StripCleanup cleanup) override;

    // Runs `work` on the main thread and returns its result: in place there, else waiting for the
    // main queue (the main thread never waits for a session, so this cannot deadlock).
    template <typename Work> auto onMainThread(Work&& work) {
        return services_.mainQueue.invoke([&] {
            Q_ASSERT(services_.mainQueue.isMainThread());
            return work();
        });
    }

    // The alerts of LogicAlerts that a session asks, each on the main thread.
    bool confirmNewInstrumentTrack(const QString& track, const QString& what, const QString& plugin);
    bool confirmInstrumentReplacement(const QString& track, const QString& instrument, const QString& plugin);
    bool confirmStackReplacement(const QString& name, const QString& dmdName, std::optional<qint64> subtracks,
                                 std::optional<qint64> regions);

    // Logic's Browser panel (LogicProDriverBrowser.cpp).
    BrowserPanelState browserPanelState();
    // Opens or closes the Browser with the Library button; whether it is in that state at the end.
    bool setBrowserOpen(bool open);

    // The keyboard focus on the Tracks area, which arrow keys need (LogicProDriverFocus.cpp).
    // The selected track header of the window, else the first one met; none without a header.
    std::optional<AXNode> selectedTrackHeaderElement(const AXNode& window);
    // The group two levels below the window that holds the headers; none when it is no group.
    std::optional<AXNode> tracksPane(const AXNode& window);
    // Why arrows may not be sent now (Logic behind, another window active, the focus outside the
    // track headers and the Tracks pane); none when they may.
    std::optional<QString> keyboardFocusProblem(const AXNode& window);
    // keyboardFocusProblem, after giving the Tracks pane the focus once when only the focus is wrong.
    std::optional<QString> ensureTracksFocus(const AXNode& window);

    // A strip's slots and the slot of an insertion (LogicProDriverSlots.cpp).
    // The strip's plug-in slots, top first; its children are read when not given.
    QList<StripSlot> stripSlots(const AXNode& strip,
                                const std::optional<QList<ElementWithSnapshot>>& children = std::nullopt);
    // The slot to insert into for `kind`; throws notInstrumentTrack, noFreeSlot or slotsNotFound.
    Slot chooseSlot(const AXNode& strip, InsertionSlot kind, bool verbose, bool replaceFirstEffect);
    // The empty slots above the last loaded one.
    // A software-instrument strip with an Instrument slot the slot choice finds.
    bool isInstrumentStrip(const AXNode& strip);
    // The MIDI FX loaded on the selected strip of the project window; none without that strip or
    // without an empty MIDI FX slot.
    std::optional<QStringList> loadedMIDIFXNames();

    // The input format of an audio strip switched to Stereo, so that its slot menus list the
    // plug-ins that exist only in stereo (LogicProDriverInputFormat.cpp).
    // A Mono strip pressed (else clicked) on its format button until the button reads otherwise,
    // three times 1.5 s apart at most; the strip re-read after the switch, none when the strip
    // has no format button or is not Mono. Throws stereoSwitchFailed.
    std::optional<AXNode> ensureStereoInput(const AXNode& strip, const AXNode& window, const QRectF& frame);

    // Menus, the menu bar and synthesised input (LogicProDriverMenus.cpp, LogicProDriverInput.cpp).
    // A left click at the point (global, y downwards), the pointer put back where it was.
    void postMouseClick(QPointF point);
    // Escape to Logic until no menu of Logic is open: one re-send past 0.4 s, a warning at 0.8 s.
    void sendEscape();
    // The menu bar's Track item: by its label, else the fifth item (reported once).
    std::optional<AXNode> trackMenuBarItem();
    // The item bearing the label in the Track menu or one of its submenus.
    std::optional<AXNode> trackMenuItem(LogicLabel label);
    // Presses a command of the Track menu (or of one of its submenus), of a menu of the bar; none
    // once pressed, else why not.
    std::optional<QString> pressTrackMenuItem(LogicLabel label);
    std::optional<QString> pressMenuBarItem(LogicLabel menu, LogicLabel item);
    // The menu of Logic that is open: a populated menu of the application, else the focused
    // element's menu.
    std::optional<AXNode> openMenu() const;
    // Closes a menu left open (Escape, twice at most), then the plug-in windows; their count.
    int closeOpenMenu();
    // Presses the close button of every window but the project window, project documents and
    // Logic's questions; the count pressed.
    int closePluginWindows();
    // One journal line with the action names of the slot and of each of its children.
    void logSlotActions(const AXNode& slot, const QString& label);

    // Opening a slot's plug-in menu and choosing in it (LogicProDriverSlotMenus.cpp).
    // The slot's menu, open: the gestures of an empty or a loaded slot tried in turn, each given
    // 1 s for a menu to show, the windows a failed gesture opened closed. Throws menuDidNotOpen,
    // or the error of a guarded click or of the test-track check.
    AXNode openSlotMenu(const Slot& slot);
    // The legacy form of the slot's menu, through its custom action; none when it does not open.
    std::optional<AXNode> openLegacyMenu(const Slot& slot);
    // Closes the windows that appeared since `before` was read, Logic's questions excepted.
    void closeStrayWindows(const QList<AXNode>& before);
    // Logic's menu when one shows within `timeout`, looked for at once and every 50 ms.
    std::optional<AXNode> waitForOpenMenu(platform::Clock::Duration timeout);
    // Presses the plug-in's item, or the variant of its channel submenu: Stéréo unless Mono is
    // asked, else Mono, else the first usable one. Answers the path pressed ("Name › Stéréo").
    // Throws menuItemNotFound when Mono is asked and not offered, pressFailed for a refused press,
    // and, before any press, the failure of a strip that is no longer the announced one; the menu
    // stays open either way.
    QString chooseVariant(const AXNode& item, bool monoRequested);
    // Finds the request's plug-in in the open menu and presses its variant; the menu closed with
    // Escape before any failure is passed on. From the Instrument slot an effects menu is refused.
    void chooseInOpenMenu(const AXNode& menu, InsertionSlot targetSlot, const InsertionRequest& request);
    // Throws slotsNotFound (instrument) for a menu showing effect categories and no instrument.
    void checkNotEffectsMenu(const AXNode& menu);
    // The plug-in's item: Logic's own through the native search, another maker's under its
    // family's category and its manufacturer, else anywhere in the menu. Throws
    // auPluginNotInMenu when the category was found, else menuItemNotFound.
    AXNode findPluginItem(const AXNode& menu, const InsertionRequest& request);

    // Inserting through a slot's menu, with Logic's legacy form of it for its own plug-ins
    // (LogicProDriverSlotInsertion.cpp).
    enum class LegacyMenuOutcome { inserted, notInLegacyMenu, legacyMenuUnavailable };
    // Opens the slot's menu and presses the request's plug-in in it. Logic's own plug-ins missing
    // from the ordinary menu are looked for in the legacy menu, and those found only there are
    // remembered so that the legacy menu is opened first next time. Throws the menu walk's
    // errors, notInLogicMenus, or menuItemNotFound.
    void insertThroughSlotMenu(const Slot& slot, InsertionSlot targetSlot, const InsertionRequest& request);
    // One attempt in the legacy menu; throws only the menu walk's errors other than menuItemNotFound.
    LegacyMenuOutcome tryLegacyMenu(const Slot& slot, InsertionSlot targetSlot, const InsertionRequest& request);
    // The plug-in was not found in the slot's menus (another slot or form may offer it).
    static bool isMissingFromMenu(const InsertionError& error) {
        const auto kind = error.kind();
        return kind == InsertionError::Case::menuItemNotFound || kind == InsertionError::Case::notInLogicMenus ||
               kind == InsertionError::Case::auPluginNotInMenu;
    }

    // A utility instrument in a software-instrument strip's Instrument slot, which makes Logic
    // treat the track as stereo (LogicProDriverUtilityInstrument.cpp).
    // The strip has slots and its Instrument slot is empty.
    bool isInstrumentSlotEmpty(const AXNode& strip);
    // The strip's Instrument slot; refused (slotsNotFound) when it is not above the first audio
    // effect, where the slot choice took an effect for it.
    Slot spotInstrumentSlot(const AXNode& strip);
    // The item at the end of the first path that can be followed from the open menu; submenus
    // are entered only through items that have one.
    std::optional<AXNode> findMenuPath(const AXNode& menu, const QList<QStringList>& paths);
    // Opens the slot's menu and presses a utility in it, in Mono or Stéréo, then closes the
    // windows the load opened. Throws openSlotMenu's errors, slotsNotFound (instrument) for an
    // effects menu, placeholderNotFound, or chooseVariant's errors, the menu closed first.
    void loadUtilityInstrument(const Slot& slot, bool monoRequested);
    // The stereo utility loaded into the empty Instrument slot of the window's selected strip
    // (re-read and retried once when the slot opened an effects menu), then awaited 1.5 s at
    // most; the strip to go on with.
    AXNode fillEmptyInstrumentSlot(const AXNode& strip, const AXNode& window, const QRectF& frame);
    // A capture's test track given the utility in Mono or Stéréo, unless it holds one already and
    // `replaceExisting` is false; the outcome in French. Throws noMainWindow, slotsNotFound,
    // trackIsStack, the test track's guard and the load's errors.
    QString loadStereoUtilityOnTestTrack(bool monoRequested, bool replaceExisting);

    // Refuses (captureTrackNotSelected) a strip that is not the capture's test track, noting its
    // name as foreign unless the test track has borne it.
    void requireTestTrackStrip(const std::optional<AXNode>& strip);

    // Clicks that make sure of where they land, a slot's plug-in window, and the reselection of
    // a track Logic let go of just after it was created (LogicProDriverGuards.cpp).
    // Where to click on the slot, its frame read again: its centre, or 7 pt left of its right
    // edge. Refused, with nothing sent: a frame now unreadable or a window unreadable outside a
    // capture (menuDidNotOpen), the slot outside the window's visible part (menuDidNotOpen), and
    // during a capture no project window (noMainWindow) or the slot off the test track's strip
    // (captureTrackNotSelected).
    QPointF guardedClickPoint(const Slot& slot, bool nearRightEdge);
    void guardedClick(const Slot& slot);
    // The pointer moved onto the slot's arrow, 200 ms there, then the click.
    void guardedHoverClick(const Slot& slot);
    // A menu left open on another strip than the one the insertion announced (during a capture,
    // the test track's) is closed with Escape and the failure thrown: the guard's during a capture,
    // else noStripSelected. `found` opens the journal line ("Menu ouvert via AXPress").
    void checkMenuOnAnnouncedStrip(const QString& found);
    // The same check without Escape: the failure, journalled, when the strip is not the one.
    std::optional<InsertionError> announcedStripRefusal(const QString& found);
    // The « open » button of the selected strip's slot for `kind` pressed, else clicked at its
    // centre after the checks of a guarded click; never throws.
    bool openPluginWindow(InsertionSlot kind, bool replaceFirstEffect);
    // Whether the inspector shows the start track of `layout` and the wanted track (`what`: "piste
    // de test", "nouvelle piste") is the one header at its expected place; why not, in the journal.
    bool mayReselectAutomatically(const QString& inspectorName, const QString& wanted, const QString& what,
                                  const TrackLayout& layout, const AXNode& window);
    // The strip to insert on during a capture, the test track reselected (twice a capture at most)
    // when Logic went back to the start track; the guard's refusal otherwise.
    std::optional<AXNode> keepTestTrackSelected(const std::optional<AXNode>& strip, const AXNode& window,
                                                const QRectF& frame);
    // The strip of the new track, reselected (twice an insertion at most) when Logic went back to
    // the start track; throws instrumentTrackRequired otherwise.
    std::optional<AXNode> keepNewTrackSelected(const std::optional<AXNode>& strip, const NewTrackTarget& target,
                                               const AXNode& window, const QRectF& frame);

    // What a new track's creation reads in the Mixer, and a track deleted
    // (LogicProDriverTrackDeletion.cpp).
    // The strip names of the largest Mixer among the standard windows; empty without a Mixer.
    QStringList mixerStripNames();
    // After a creation whose track never showed in the list: looks for a new strip in the Mixer,
    // deletes the one track created all the same, and says so in the text it returns (appended to
    // the failure). `kind` is "nouvelle piste" or "piste de test".
    QString verifyMixerAfterFailedCreation(const QStringList& namesBefore, const QString& kind);
    // Deletes the one track of that name once it is the only selected track and the inspector
    // shows it; true once the list has one header fewer and none of that name.
    bool deleteTestTrack(const QString& name);

    // Undo through Edit › Undo (LogicProDriverUndo.cpp). The loops never throw: they answer false
    // once they have logged why, or silently without a project window or its frame.
    // Undoes at most `maximum` (at least 1) actions until the selected strip is a
    // software-instrument strip with a usable Instrument slot.
    bool undoUntilInstrumentSlot(int maximum, const QString& successText, const QString& failureText);
    // The same until the selected strip shows an empty MIDI FX slot below at most `limit` MIDI FX.
    bool undoUntilMIDIFXCount(int maximum, const QString& successText, const QString& failureText, int limit);
    // One undo: Edit › Undo pressed, else ⌘Z posted; false, and nothing sent, when Undo is disabled.
    bool performUndo();
    // The Edit menu's Undo: the item of ⌘Z (Command alone), else the first titled Undo that is not
    // Undo History.
    std::optional<AXNode> undoMenuItem(const AXNode& menu);

    // The strip clean-up and the Track Stack replacement on the session's parts, each made for one
    // operation (LogicProDriverCleanup.cpp).
    StripCleaner cleaner();
    StackReplacement stackReplacement();

    ProjectWindows& windows() { return windows_; }
    TrackSelection& selection() { return selection_; }
    NewTrackReselections& newTrackReselections() { return newTrackReselections_; }
    InterfaceLanguage& labels() { return labels_; }
    LogicBrowser& browser() { return browser_; }
    MenuSearch& menuSearch() { return menuSearch_; }
    TrackList& trackList() { return trackList_; }
    StripFinder& strips() { return strips_; }
    const RememberedComponents& remembered() const { return remembered_; }
    MIDIControlledPolicy& midiControlledPolicy() { return midiControlledPolicy_; }
    const LogicContext& context() const { return context_; }
    // The capture's guard the session was given; none where nothing captures.
    CaptureGuard* guard() const { return services_.captureGuard; }
    // The guard a request runs under: the capture's for an insertion of the capture, none for the
    // user's.
    CaptureGuard* captureGuard(const InsertionRequest& request) const;
    // What the clicks and menu presses know of the insertion under way, which the road tells them.
    InsertionUnderWay& insertionUnderWay() { return insertionUnderWay_; }
    // What the session reaches outside Logic, for the steps working on it.
    const LogicServices& services() const { return services_; }

    const qint32 pid;
    const AXNode app;
    const Log log;

private:
    LogicAlerts alerts() const;
    // Runs a DAWSession call; an error that is no InsertionError is first logged with its own text.
    template <typename Work> auto journaled(Work&& work) {
        try {
            return work();
        } catch (const InsertionError&) {
            throw;
        } catch (const std::exception& error) {
            log(LogLevel::error,
                QStringLiteral("Erreur inattendue du pilote Logic : ") + QString::fromUtf8(error.what()));
            throw;
        }
    }
    // The undo loop of both goals.
    bool undoUntil(int maximum, const QString& successText, const QString& failureText,
                   const std::function<bool(const AXNode&)>& goal);

    // Presses the item found at `path` once the inspector still shows the announced strip.
    void pressOnAnnouncedStrip(const AXNode& entry, const QString& path);
    // The test track of the capture under way, through the session's capture guard; none without.
    std::optional<QString> testTrack() const;

    LogicServices services_;
    const LogicContext context_;
    InterfaceLanguage labels_;
    LogicBrowser browser_;
    MenuSearch menuSearch_;
    TrackList trackList_;
    StripFinder strips_;
    ProjectWindows windows_;
    TrackSelection selection_;
    RememberedComponents remembered_;
    InsertionUnderWay insertionUnderWay_;
    // Automatic reselections of the new track in this insertion.
    NewTrackReselections newTrackReselections_;
    MIDIControlledPolicy midiControlledPolicy_;
};

} // namespace orvane::logic
