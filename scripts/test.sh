#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
# The benchmarks are built too (not run), so they cannot fall behind the code.
"$root/scripts/build.sh" "$root/build/test" -DORVANE_SANITIZE=ON -DORVANE_TESTS=ON -DORVANE_BENCH=ON

cd "$root/build/test"
export QT_QPA_PLATFORM=offscreen
# The D-Bus tests need a session bus of their own.
exec dbus-run-session -- ctest --output-on-failure --parallel "$(nproc)" --timeout 300
