#!/usr/bin/env bash
# Configures and builds one build folder: build.sh <folder> [cmake options...]
# ORVANE_JOBS sets how many compilers run at once (every core by default).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="$1"
shift
# ccache (used when installed) shares its cache between clones and worktrees side by side.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# AUTOMOC misses a header that gains its first Q_OBJECT in an existing build folder; its
# scan is cheap, so it is run again on every build.
if [[ -d "$folder" ]]; then
    find "$folder" -path '*_autogen/timestamp' -delete
fi
# Line tables are all the sanitizers' reports need; full debug information, copied into each of
# some forty test programs, would fill tens of gigabytes of disk per build folder.
cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,--compress-debug-sections=zlib" "$@" >/dev/null
cmake --build "$folder" --parallel "${ORVANE_JOBS:-$(nproc)}"
