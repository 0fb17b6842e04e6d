#!/usr/bin/env bash
# Runs every benchmark of a build folder once, at its smallest size (the first size of each case,
# 1,000 plug-ins for the window), so that a benchmark that no longer runs fails the run. Speed is
# not judged here: scripts/bench.sh measures.
#   scripts/bench-once.sh <build folder>
set -euo pipefail

folder="$1"
status=0
for program in "$folder"/bench/*Benchmark; do
    [[ -x "$program" ]] || continue
    echo "== $(basename "$program")"
    if ! names="$("$program" --benchmark_list_tests=true 2>/dev/null)"; then
        echo "$(basename "$program") cannot list its cases" >&2
        status=1
        continue
    fi
    # Of each case, the entries with the smallest first size, and those with no size.
    filter="$(printf '%s\n' "$names" | awk -F/ '
        { name[NR] = $0; family[NR] = $1; size[NR] = ($2 ~ /^[0-9]+$/) ? $2 + 0 : -1
          if (size[NR] >= 0 && (!($1 in smallest) || size[NR] < smallest[$1])) smallest[$1] = size[NR] }
        END { for (i = 1; i <= NR; i++)
                  if (size[i] < 0 || size[i] == smallest[family[i]]) chosen = chosen (chosen ? "|" : "") name[i]
              print "^(" chosen ")$" }')"
    ORVANE_BENCH_PLUGINS=1000 "$program" --benchmark_filter="$filter" --benchmark_min_time=0 || status=1
done
exit "$status"
