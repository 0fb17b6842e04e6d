#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build/fuzz, ASan and UBSan) and runs each for
# a given time:  scripts/fuzz.sh [seconds per target, default 60] [target...]
# Each target starts from its seeds in fuzz/corpus/<target> and keeps what it finds in
# build/fuzz/corpus/<target>; a failing input is left as build/fuzz/<target>-crash-* and the
# script ends in failure. ORVANE_JOBS sets how many compilers run at once (every core by default).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="$root/build/fuzz"
seconds="${1:-60}"
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    targets=(InfoPlistFuzzer SettingsFuzzer CaptureActivityFuzzer AccessibilityWireFuzzer)
fi
if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2
    exit 1
fi

"$root/scripts/setup.sh"
cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DORVANE_FUZZ=ON -DORVANE_SANITIZE=ON -DORVANE_TESTS=OFF >/dev/null
cmake --build "$folder" --parallel "${ORVANE_JOBS:-$(nproc)}" --target "${targets[@]}"

export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
status=0
for target in "${targets[@]}"; do
    echo "== $target ($seconds s)"
    mkdir -p "$folder/corpus/$target"
    "$folder/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$folder/$target-" "$folder/corpus/$target" "$root/fuzz/corpus/$target" || status=1
done
exit "$status"
