#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite. ORVANE_JOBS sets how many compilers
# and tests run at once (every core by default). A compiler warning in our code stops the build.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
# The benchmarks are built too (not run), so they cannot fall behind the code.
"$root/scripts/build.sh" "$root/build/test" -DORVANE_SANITIZE=ON -DORVANE_TESTS=ON -DORVANE_BENCH=ON -DORVANE_WERROR=ON

cd "$root/build/test"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The D-Bus tests need a session bus of their own.
exec dbus-run-session -- ctest --output-on-failure --parallel "${ORVANE_JOBS:-$(nproc)}" --timeout 300
