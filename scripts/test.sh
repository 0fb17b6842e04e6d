#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, builds the demo's Release configuration, and runs the whole test
# suite. ORVANE_JOBS sets how many compilers and tests run at once (every core by default). A
# compiler warning in our code stops either build. Every benchmark then runs once, at its smallest
# size, from the Release build.
# The tests run with HOME and the XDG folders in a scratch folder; a new entry at the root of the
# file system afterwards fails the run, since no test may write outside its own folders.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
# The benchmarks are built too (not run), so they cannot fall behind the code.
"$root/scripts/build.sh" "$root/build/test" -DORVANE_SANITIZE=ON -DORVANE_TESTS=ON -DORVANE_BENCH=ON -DORVANE_WERROR=ON
# The demo's Release configuration (scripts/demo.sh), warnings as errors too: the optimiser warns of
# what the test build does not see. Its own folder, so the demo's build stays as the demo makes it.
"$root/scripts/build.sh" "$root/build/release-check" -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF -DORVANE_BENCH=ON \
    -DORVANE_WERROR=ON

scratch="$(mktemp -d "${TMPDIR:-/tmp}/orvane-tests.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/state"
mkdir -m 0700 "$scratch/runtime"
rootBefore="$scratch/root-before.txt"
ls -A / | sort >"$rootBefore"

cd "$root/build/test"
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
export XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The D-Bus tests need a session bus of their own.
status=0
dbus-run-session -- ctest --output-on-failure --parallel "${ORVANE_JOBS:-$(nproc)}" --timeout 300 || status=$?
# Every benchmark runs once at its smallest size, so that one that no longer runs fails here.
dbus-run-session -- "$root/scripts/bench-once.sh" "$root/build/release-check" || status=1

added="$(ls -A / | sort | comm -13 "$rootBefore" -)"
if [[ -n "$added" ]]; then
    echo "The tests left new entries at the root of the file system:" >&2
    echo "$added" | sed 's|^|  /|' >&2
    status=1
fi
exit "$status"
