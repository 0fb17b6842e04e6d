#!/usr/bin/env bash
# The main job: builds the editions and the simulated DAWs in Release (build/release), installs
# them into a fresh demo system root (build/demo/root) with a home of its own (build/demo/home)
# full of generated plug-ins, and runs an edition on them in one X session with its simulated DAW:
# the simulated Logic Pro starts first (in French, on a project of the demo's), the simulated Live
# once AbletonOrvane has installed OrvaneBridge; the DAW is ended after the edition. Ctrl+C quits
# the edition in order.
#   scripts/demo.sh [LogicOrvane|capture|AbletonOrvane|OrvaneHub]
# Without a display it runs under one Xvfb (with QT_QPA_PLATFORM=offscreen, offscreen), writes a
# picture of each window to build/demo/shots/ after the first scan (the DAW's as it is ended), and
# quits. Before the pictures LogicOrvane takes the demo's tour (ORVANE_DEMO_TOUR, build/demo/tour.json;
# empty for none): an effect into "Audio 1", an instrument on it that lands on a new track, and a
# chain of two effects on that track, each once the one before has ended; under Xvfb the edition
# then captures a few pictures through its DAW (ORVANE_DEMO_CAPTURE=1; LogicOrvane eight of Logic's
# own plug-ins, each settling 1.5 s), so the pictures follow that capture's summary. `capture` runs
# LogicOrvane asking instead for every Logic plug-in without a picture (ORVANE_DEMO_CAPTURE_EVERY=1).
# The simulated Logic leaves logic-main.png (and a picture of each plug-in window it still shows) as
# it is ended, and its project as it ends in build/demo/logic-end.json; under Xvfb LogicOrvane takes
# a picture of each plug-in window Logic shows once the tour has ended, before its capture closes
# them. A headless run whose tour misses a step or whose capture misses a picture fails, saying
# which. ORVANE_JOBS sets how many compilers run at once (every core by default);
# ORVANE_BRIDGE_PORT the bridge's port (9871).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
demo="$root/build/demo"
# Inside the X session the script runs again as `demo.sh --session <edition>`.
session=false
if [[ "${1:-}" == --session ]]; then
    session=true
    shift
fi
case "${1:-LogicOrvane}" in
LogicOrvane | logic) edition=LogicOrvane ;;
capture)
    # LogicOrvane asking its capture for every Logic plug-in without a picture.
    edition=LogicOrvane
    export ORVANE_DEMO_CAPTURE_EVERY=1
    ;;
AbletonOrvane | ableton | live) edition=AbletonOrvane ;;
OrvaneHub | hub) edition=OrvaneHub ;;
*)
    echo "usage: $0 [LogicOrvane|capture|AbletonOrvane|OrvaneHub]" >&2
    exit 2
    ;;
esac

# The DAW, then the edition, then the end of the DAW; all in the X session this runs in.
daw=""
stop_daw() {
    if [[ -n "$daw" ]]; then
        kill -TERM "$daw" 2>/dev/null || true
        wait "$daw" 2>/dev/null || true
        daw=""
    fi
}
run_session() {
    local program="$demo/root/Applications/$edition.app/Contents/MacOS/$edition"
    trap stop_daw EXIT
    case "$edition" in
    LogicOrvane)
        # This Logic's menus lack Ultrabeat, which a capture of every plug-in then marks unavailable.
        "$demo/root/Applications/Logic Pro.app/Contents/MacOS/Logic Pro" --project "$demo/logic-project.json" \
            --state-file "$demo/logic-end.json" --absent Ultrabeat >"$demo/logic.log" 2>&1 &
        daw=$!
        for _ in $(seq 300); do
            grep -q '^logic ready ' "$demo/logic.log" && break
            if ! kill -0 "$daw" 2>/dev/null; then
                cat "$demo/logic.log" >&2
                echo "The simulated Logic Pro did not start." >&2
                exit 1
            fi
            sleep 0.1
        done
        ;;
    AbletonOrvane)
        # Live loads the script only as it starts, so it starts once the edition has installed the
        # script (and its token) into the User Library.
        local token="$HOME/Music/Ableton/User Library/Remote Scripts/OrvaneBridge/OrvaneBridge.token"
        (
            for _ in $(seq 150); do
                [[ -f "$token" ]] && break
                sleep 0.2
            done
            exec "$demo/root/Applications/Ableton Live 12 Suite.app/Contents/MacOS/Live" --system-root "$demo/root"
        ) >"$demo/live.log" 2>&1 &
        daw=$!
        ;;
    esac
    "$program"
    stop_daw
}

if $session; then
    run_session
    exit
fi

"$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF -DORVANE_BENCH=ON >/dev/null
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake --build "$build" --parallel "${ORVANE_JOBS:-$(nproc)}" --target LogicOrvane AbletonOrvane OrvaneHub orvane_sim_live \
    orvane_sim_logic_app orvane_demo_plugins

rm -rf "$demo/root" "$demo/home" "$demo/run" "$demo/shots" "$demo/logic-end.json"
mkdir -p "$demo/home/Desktop" "$demo/home/.config" "$demo/home/.local/share"
mkdir -m 700 "$demo/run"
cmake --install "$build" --prefix "$demo/root" >/dev/null
# The simulated Logic Pro and Ableton Live, so the Hub and the editions find their DAWs installed.
cmake --install "$build" --prefix "$demo/root" --component simulation >/dev/null
"$build/bench/orvane_demo_plugins" "$demo/root" "$demo/home"

export HOME="$demo/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_RUNTIME_DIR="$demo/run"
export ORVANE_SYSTEM_ROOT="$demo/root"

# Logic in French, on a project of a few tracks.
mkdir -p "$HOME/Library/Preferences"
cat >"$HOME/Library/Preferences/com.apple.logic10.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>AppleLanguages</key>
    <array>
        <string>fr</string>
    </array>
</dict>
</plist>
PLIST
# "Audio 1" selected, an instrument track and a collapsed Drum Machine Designer stack; the Mixer
# shows every strip.
cat >"$demo/logic-project.json" <<'JSON'
{
    "name": "Démo",
    "selected": 1,
    "mixer": true,
    "tracks": [
        {"number": 1, "name": "Audio 1", "kind": "audio", "input": "stereo", "audioFx": ["Channel EQ"]},
        {"number": 2, "name": "Basse", "kind": "softwareInstrument", "instrument": "Alchemy",
         "audioFx": ["Compressor"]},
        {"number": 3, "name": "Drum Machine", "kind": "stack", "instrument": "Drum Machine Designer",
         "members": [4, 5]},
        {"number": 4, "name": "Kick", "kind": "softwareInstrument", "instrument": "Quick Sampler"},
        {"number": 5, "name": "Snare", "kind": "softwareInstrument", "instrument": "Quick Sampler"},
        {"number": 6, "name": "Réverbe", "kind": "aux", "audioFx": ["ChromaVerb"]},
        {"number": 7, "name": "Stereo Out", "kind": "output"}
    ],
    "regions": {"3": [1, 5]}
}
JSON

# LogicOrvane's defaults: an instrument on a track without an Instrument slot goes to a new track
# without asking, and a plug-in window captured through Logic settles 1.5 s. Its chain store holds
# the chain the tour inserts.
mkdir -p "$XDG_CONFIG_HOME/Orvane" "$XDG_DATA_HOME/LogicOrvane"
cat >"$XDG_CONFIG_HOME/Orvane/org.orvane.LogicOrvane.json" <<'JSON'
{"LogicAlwaysCreateInstrumentTrack": {"type": "boolean", "value": true},
 "captureLogicSettleDelay": {"type": "double", "value": 1.5}}
JSON
cat >"$XDG_DATA_HOME/LogicOrvane/PluginChains.json" <<'JSON'
[
    {"id": "5B0F6C1E-2D7A-4C39-9E51-7A3E2B8D4F10", "name": "Ambiance", "items": [
        {"id": "0E7D2A44-8C1B-4F6A-B3D9-2C5E8A1F7B21", "componentKey": "logic-Chorus", "name": "Chorus",
         "manufacturer": "Logic Pro"},
        {"id": "9A3C5E71-4B2D-4E8F-A6C1-3D7B9E2F5A32", "componentKey": "logic-Space_20Designer",
         "name": "Space Designer", "manufacturer": "Logic Pro"}]}
]
JSON
# The tour run after the first scan in the headless modes: an effect into "Audio 1", an instrument
# on it (a new track), then the chain on that new track.
cat >"$demo/tour.json" <<'JSON'
{"steps": [{"insert": "Tape Delay"}, {"insert": "Retro Synth"}, {"chain": "Ambiance"}]}
JSON
# Logic's plug-ins: AbletonOrvane takes no tour.
tour=""
[[ "$edition" == LogicOrvane ]] && tour="$demo/tour.json"

if [[ "$edition" == AbletonOrvane ]]; then
    # The simulated Live on the demo's plug-in folders, with OrvaneBridge chosen as its control surface.
    mkdir -p "$HOME/Music/Ableton/User Library"
    preferences="$HOME/Library/Preferences/Ableton/Live 12.1.5"
    mkdir -p "$preferences"
    echo '{"control_surfaces": ["OrvaneBridge"]}' >"$preferences/ControlSurfaces.json"
    export ORVANE_BRIDGE_PORT="${ORVANE_BRIDGE_PORT:-9871}"
fi

# After a headless run: each step of the tour stands in the project the simulated Logic was left
# with, and the capture through the DAW made a picture of each plug-in it was asked for; else the
# demo fails, saying which step.
check_run() {
    local failed=0
    if [[ "$edition" == LogicOrvane && -n "$ORVANE_DEMO_TOUR" ]]; then
        python3 - "$ORVANE_DEMO_TOUR" "$demo/logic-project.json" "$demo/logic-end.json" \
            "$XDG_DATA_HOME/LogicOrvane/PluginChains.json" <<'PY' || failed=1
import collections, json, sys

def read(path):
    with open(path, encoding="utf-8") as file:
        return json.load(file)

def plugins(project):
    names = collections.Counter()
    for track in project.get("tracks", []):
        names.update(n for n in [track.get("instrument", "")] + track.get("audioFx", []) + track.get("midiFx", []) if n)
    return names

tour, start, end, chains = sys.argv[1:]
try:
    steps = read(tour)["steps"]
    added = plugins(read(end)) - plugins(read(start))
except (OSError, ValueError, KeyError) as error:
    sys.exit(f"Demo: the tour cannot be checked: {error}")
chains = {chain["name"]: [item["name"] for item in chain["items"]] for chain in read(chains)}
failed = False
for number, step in enumerate(steps, 1):
    names = [step["insert"]] if "insert" in step else chains.get(step.get("chain"), [None])
    missing = [name for name in names if not added[name]]
    added.subtract(names)
    if missing:
        failed = True
        print(f"Demo: the tour's step {number}/{len(steps)} ({json.dumps(step, ensure_ascii=False)}) is not in "
              f"Logic's project as the demo ended it ({end}).", file=sys.stderr)
sys.exit(1 if failed else 0)
PY
    fi
    if [[ "$edition" != OrvaneHub && "${ORVANE_DEMO_CAPTURE:-0}" == 1 ]]; then
        local asked=8 made
        made=$(find "$XDG_DATA_HOME" -path '*/Thumbnails/*.png' | wc -l)
        [[ "${ORVANE_DEMO_CAPTURE_EVERY:-}" == 1 ]] && asked=1
        if ((made < asked)); then
            echo "Demo: the capture through the DAW made $made of its $asked pictures (see $ORVANE_SHOTS_DIR/capture.png)." >&2
            failed=1
        fi
    fi
    if ((failed)); then
        echo "Demo: $edition's journal is in $ORVANE_SHOTS_DIR/log.png." >&2
        exit 1
    fi
}

if [[ "${QT_QPA_PLATFORM:-}" == offscreen ]]; then
    export ORVANE_SHOTS_DIR="${ORVANE_SHOTS_DIR:-$demo/shots}"
    export ORVANE_DEMO_TOUR="${ORVANE_DEMO_TOUR-$tour}"
    echo "Offscreen: running $edition; its windows go to $ORVANE_SHOTS_DIR"
    dbus-run-session -- "$root/scripts/demo.sh" --session "$edition"
    ls "$ORVANE_SHOTS_DIR"
    check_run
elif [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    export ORVANE_SHOTS_DIR="${ORVANE_SHOTS_DIR:-$demo/shots}"
    export ORVANE_DEMO_TOUR="${ORVANE_DEMO_TOUR-$tour}"
    export QT_QPA_PLATFORM=xcb
    export ORVANE_DEMO_CAPTURE="${ORVANE_DEMO_CAPTURE:-1}"
    echo "No display: running $edition under Xvfb; its windows go to $ORVANE_SHOTS_DIR"
    xvfb-run -a -s "-screen 0 2560x1440x24" dbus-run-session -- "$root/scripts/demo.sh" --session "$edition"
    ls "$ORVANE_SHOTS_DIR"
    check_run
elif [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    dbus-run-session -- "$root/scripts/demo.sh" --session "$edition"
else
    run_session
fi
