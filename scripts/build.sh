#!/usr/bin/env bash
# Configures and builds one build folder: build.sh <folder> [cmake options...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="$1"
shift

# AUTOMOC misses a header that gains its first Q_OBJECT in an existing build folder; its
# scan is cheap, so it is run again on every build.
if [[ -d "$folder" ]]; then
    find "$folder" -path '*_autogen/timestamp' -delete
fi
cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$folder" --parallel "$(nproc)"
