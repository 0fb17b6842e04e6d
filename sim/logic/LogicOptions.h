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
    static std::optional<LogicOptions> parse(const QStringList& arguments, const QString& home,
                                             const QString& systemLocale, QString* error);
};

} // namespace orvane::sim::logic
