#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/, a tree of its own beside the main build (inside build/ the main build's ctest
# would take its tests for its own), then runs each target for SECONDS (default 30) on a corpus
# that starts from its seeds, the must-fail files and the regression files of its format. A
# crash leaves its input in build-fuzz/artifacts/<format>/ and fails the run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
out="$root/build-fuzz"

source "$root/scripts/packages.sh"
install_missing clang libclang-rt-14-dev

if [[ ! -f "$out/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPIXOLO_FUZZ=ON >/dev/null
fi
targets=(fuzz-seeds $(cd "$root/fuzz" && ls *_fuzz.cpp | sed 's/\.cpp$//'))
cmake --build "$out" -j"$(nproc)" --target "${targets[@]}"

shopt -s nullglob
status=0
for source in "$root"/fuzz/*_fuzz.cpp; do
    name="$(basename "$source" .cpp)"
    decoder="${name%_fuzz}"
    corpus="$out/corpus/$decoder"
    mkdir -p "$corpus" "$out/artifacts/$decoder"
    cp "$out/fuzz/seeds/$decoder/"* "$root"/fuzz/must-fail/*."$decoder" "$root"/fuzz/regressions/*."$decoder" "$corpus/"
    dictionary=()
    [[ -f "$root/fuzz/$decoder.dict" ]] && dictionary=(-dict="$root/fuzz/$decoder.dict")
    echo "fuzz: $name for ${seconds}s"
    QT_QPA_PLATFORM=offscreen "$out/fuzz/$name" "${dictionary[@]}" -max_total_time="$seconds" \
        -artifact_prefix="$out/artifacts/$decoder/" -print_final_stats=1 "$corpus" 2>&1 | tail -n 12 || status=1
done
exit $status
