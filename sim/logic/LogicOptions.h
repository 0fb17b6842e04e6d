#pragma once
// How the simulated Logic program was asked to start: the project it opens (a file, else the
// French demo), the interface language, where it keeps its state for the tests that watch it, how
// plug-in windows show, which other windows it shows, and how its slots' menus and input format
// buttons behave.

#include "sim/logic/LogicPluginLook.h"
#include "sim/logic/LogicProject.h"
#include "sim/logic/SimulatedLogic.h"

#include <QHash>
#include <QList>

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace orvane::sim::logic {

class LogicOptions {
public:
    LogicProject project;
    // Where the project is written after each change; empty for nowhere.
    QString stateFile;
    QHash<QString, LogicPluginLook> looks;
    QHash<QString, SimulatedLogic::PluginLoad> loads;
    QList<SimulatedLogic::ExtraWindow> windows;
    SimulatedLogic::ArrowEffect arrowEffect = SimulatedLogic::ArrowEffect::selectTrack;
    // The handle that has the keyboard focus at the start ("editor"…); empty for the Tracks pane.
    QString focus;
    bool tracksPaneRefusesFocus = false;
    // Another application is in front at the start.
    bool behind = false;
    // How many times the selection goes back from a new track to the start track.
    int newTrackReturns = 0;
    // The slots' menus, their gestures and the input format button.
    LogicSlotMenu::Look slotMenuLook;
    // By gesture and slot kind (none for every kind).
    std::map<std::pair<SimulatedLogic::SlotGesture, std::optional<LogicSlotMenu::Kind>>, SimulatedLogic::GestureAnswer>
        slotGestures;
    SimulatedLogic::FormatSwitch formatSwitch;
    std::optional<platform::ax::Error> formatPressRefused;
    int effectsMenusOnInstrument = 0;
    // How the slot menus show their "No Plug-in" item, and how long a slot takes to empty.
    SimulatedLogic::NoPluginItem noPluginItem = SimulatedLogic::NoPluginItem::worded;
    std::optional<SimulatedLogic::Duration> removalDelay{SimulatedLogic::Duration::zero()};
    // What a batch capture meets: Logic's own ways, and its user at work while the run goes on.
    bool browserReopened = false;
    bool libraryButtonStuck = false;
    QStringList stuckUndos;
    bool stackUndone = true;
    std::optional<SimulatedLogic::QuitMoment> quitMoment;
    bool renamedToInstrument = false;
    std::optional<platform::ax::Error> mixerSelectionRefused;
    struct UserAction {
        // Just after the n-th plug-in loaded shows in its slot, else this long after the start.
        std::optional<int> afterInsertion;
        SimulatedLogic::Duration at{0};
        enum class Does { renameTrack, deleteTrack, closeMainWindow };
        Does does = Does::closeMainWindow;
        int track = 0;
        QString name;
        bool operator==(const UserAction&) const = default;
    };
    QList<UserAction> userActions;

    // From the program's arguments (without its name): `--project <json>`, `--language <code>`,
    // `--state-file <path>`, and any number of `--plugin-look <name>=<items>` (items joined by ",":
    // "now", "delay:<ms>" or "button" for when it opens, "size:<w>x<h>", "footer", "black:<ms>" or
    // "black:always"), any number of `--plugin-load <name>=<items>` (how it shows in its slot once
    // pressed: "delay:<ms>" or "never", "shown:<name>"), `--new-track-returns <n>`, `--window
    // second-project|mixer|palette|transparent`, `--arrows select|none|regions` (what the Up and Down arrows do),
    // `--focus <handle>`, `--tracks-pane-focus taken|refused`, `--behind no|yes`, `--no-plugin
    // worded|position|absent` and `--removal-delay <ms>|never`. The language is `--language`, else the first of the
    // five in AppleLanguages of Logic's preferences under `home`, else `systemLocale`'s ("fr_FR"), else English.
    // None, with `error` saying why, for an unknown argument or a bad project.
    // The slots' menus and gestures, each option repeatable: `--variants <plug-in>=<items>` (items
    // joined by ",": "mono", "stereo", "m->s", "5.1", "7.1", each disabled with a leading "!";
    // "none" for no submenu), `--maker-title <maker>=<title>`, `--filed-under <plug-in>=<maker
    // title>`, `--generator-as-instrument <plug-in>`, `--legacy-only <plug-in>`, `--stereo-only
    // <plug-in>`, `--legacy-menu submenu|action` (where Legacy shows), `--slot-gesture
    // [<kind>:]<gesture>=<answer>` (kind "instrument", "audio-fx" or "midi-fx"; gesture "empty-press",
    // "empty-show-menu", "empty-click", "loaded-show-menu", "list-press" or "list-click"; answer "menu", "menu:<ms>",
    // "window", "nothing" or "absent"); and `--format-switch <items>` (joined by ",": "delay:<ms>", "ignored",
    // "unreadable", "refused" for a press answered -25200) and `--effects-menu-on-instrument <times>`.
    // A plug-in look may also be "never": its window opens neither at insertion nor from its slot's
    // « open » button. `--absent <plug-in>` (repeatable) leaves one of Logic's own plug-ins out of
    // every menu, the legacy one included, which the slots then offer unless `--legacy-menu
    // submenu` is given: a driver finds it in none (notInLogicMenus). A `--variants` item may also
    // be an Audio Unit's configuration "<in>-><out>" ("6->6"). Variants a look sets, and Audio
    // Units whose name ends in a configuration ("Wide (m->s)", "Wide (6->6)"), follow the strip: Mono->Stéréo on a Mono
    // strip only (a software instrument's strip is Mono once its instrument was loaded through its Mono variant, as
    // External Instrument › Mono), the surround ones on a surround strip only (a track whose input
    // is "surround" in the project).
    // A batch capture's meetings: `--browser open|closed` (the Browser at the start, whatever the
    // project says), `--reopen-browser` (no value: Logic reopens the Browser as each plug-in shows
    // in its slot), `--library-button stuck|works` (stuck: its press leaves the Browser open),
    // `--stuck-undo <plug-in>` (repeatable: Edit › Undo does nothing to the step that loaded it),
    // `--stack-undo once|never` (whether Edit › Undo takes back the Track Stack Drum Machine Designer
    // makes of its track), `--quit-on insertion:<n>|new-track|delete-track` (Logic quits, and the
    // program ends, as it is about to load its n-th plug-in, utilities included, or when asked for a
    // new track or to delete one), `--rename-to-instrument` (no value: a default-named track takes
    // the name of the instrument it receives), `--mixer-selection-refused <AX error>` (the Mixer
    // answers a write of its selection with that negative code, -25200…), and `--user-action
    // <when>:<what>` (repeatable), <when> being "insertion<n>" (just after the n-th plug-in loaded
    // shows in its slot) or "<ms>ms" (that long after the start), <what> "rename <track>=<name>",
    // "delete <track>" (no question asked) or "close-main-window", tracks by their number.
    static std::optional<LogicOptions> parse(const QStringList& arguments, const QString& home,
                                             const QString& systemLocale, QString* error);
    // A whole number as an option's value writes it; none for a negative one or anything else.
    static std::optional<qint64> wholeNumber(const QString& text);

private:
    // The options of what a batch capture meets (LogicOptionsCapture.cpp), and one of them read
    // into `options`: the reason when its value is wrong.
    static bool isCaptureOption(const QString& name);
    static std::optional<QString> readCaptureOption(const QString& name, const QString& given, LogicOptions& options);
};

} // namespace orvane::sim::logic
