#!/usr/bin/env bash
# The main job: builds the editions in Release (build/release), installs them into a fresh demo
# system root (build/demo/root) with a home of its own (build/demo/home) full of generated
# plug-ins, and runs an edition on them. Ctrl+C quits it in order.
#   scripts/demo.sh [LogicOrvane|AbletonOrvane|OrvaneHub]
# Without a display it runs under Xvfb (with QT_QPA_PLATFORM=offscreen, offscreen), writes a
# picture of each window to build/demo/shots/ after the first scan, and quits. ORVANE_JOBS sets how
# many compilers run at once (every core by default); ORVANE_BRIDGE_PORT the bridge's port (9871).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${1:-LogicOrvane}" in
LogicOrvane | logic) edition=LogicOrvane ;;
AbletonOrvane | ableton | live) edition=AbletonOrvane ;;
OrvaneHub | hub) edition=OrvaneHub ;;
*)
    echo "usage: $0 [LogicOrvane|AbletonOrvane|OrvaneHub]" >&2
    exit 2
    ;;
esac

"$root/scripts/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF -DORVANE_BENCH=ON >/dev/null
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake --build "$build" --parallel "${ORVANE_JOBS:-$(nproc)}" --target LogicOrvane AbletonOrvane OrvaneHub orvane_sim_live \
    orvane_demo_plugins

demo="$root/build/demo"
rm -rf "$demo/root" "$demo/home" "$demo/run" "$demo/shots"
mkdir -p "$demo/home/Desktop" "$demo/home/.config" "$demo/home/.local/share"
mkdir -m 700 "$demo/run"
cmake --install "$build" --prefix "$demo/root" >/dev/null
# The simulated Ableton Live, so the Hub and AbletonOrvane find a Live installed.
cmake --install "$build" --prefix "$demo/root" --component simulation >/dev/null
"$build/bench/orvane_demo_plugins" "$demo/root" "$demo/home"

export HOME="$demo/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_RUNTIME_DIR="$demo/run"
export ORVANE_SYSTEM_ROOT="$demo/root"
program="$demo/root/Applications/$edition.app/Contents/MacOS/$edition"

if [[ "$edition" == AbletonOrvane ]]; then
    # The simulated Live on the demo's plug-in folders, with OrvaneBridge chosen as its control
    # surface. Live loads the script only as it starts, so it starts once the edition has
    # installed the script (and its token) into the User Library.
    mkdir -p "$HOME/Music/Ableton/User Library"
    preferences="$HOME/Library/Preferences/Ableton/Live 12.1.5"
    mkdir -p "$preferences"
    echo '{"control_surfaces": ["OrvaneBridge"]}' >"$preferences/ControlSurfaces.json"
    export ORVANE_BRIDGE_PORT="${ORVANE_BRIDGE_PORT:-9871}"
    token="$HOME/Music/Ableton/User Library/Remote Scripts/OrvaneBridge/OrvaneBridge.token"
    (
        for _ in $(seq 150); do
            [[ -f "$token" ]] && break
            sleep 0.2
        done
        exec "$demo/root/Applications/Ableton Live 12 Suite.app/Contents/MacOS/Live" --system-root "$demo/root"
    ) >"$demo/live.log" 2>&1 &
    live=$!
    trap 'kill "$live" 2>/dev/null || true' EXIT
fi

if [[ "${QT_QPA_PLATFORM:-}" == offscreen ]]; then
    export ORVANE_SHOTS_DIR="${ORVANE_SHOTS_DIR:-$demo/shots}"
    echo "Offscreen: running $edition; its windows go to $ORVANE_SHOTS_DIR"
    dbus-run-session -- "$program"
    ls "$ORVANE_SHOTS_DIR"
elif [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    export ORVANE_SHOTS_DIR="${ORVANE_SHOTS_DIR:-$demo/shots}"
    export QT_QPA_PLATFORM=xcb
    echo "No display: running $edition under Xvfb; its windows go to $ORVANE_SHOTS_DIR"
    xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- "$program"
    ls "$ORVANE_SHOTS_DIR"
elif [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    dbus-run-session -- "$program"
else
    "$program"
fi
