#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench) and runs every one of them. ORVANE_JOBS sets how
# many compilers run at once (every core by default).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="$root/build/bench"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$folder" -DCMAKE_BUILD_TYPE=Release -DORVANE_BENCH=ON -DORVANE_TESTS=OFF

status=0
for program in "$folder"/bench/*Benchmark; do
    [[ -x "$program" ]] || continue
    echo "== $(basename "$program")"
    "$program" "$@" || status=1
done
exit "$status"
