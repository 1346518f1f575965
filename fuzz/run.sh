#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# in build/fuzz, then runs each for SECONDS (default 30) from a copy of its seeds. A crash
# leaves its input in build/fuzz/artifacts/ and fails the run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
out="$root/build/fuzz"

if [[ ! -f "$out/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPIXOLO_FUZZ=ON >/dev/null
fi
cmake --build "$out" -j"$(nproc)" --target $(cd "$root/fuzz" && ls *_fuzz.cpp | sed 's/\.cpp$//')

mkdir -p "$out/artifacts"
status=0
for source in "$root"/fuzz/*_fuzz.cpp; do
    name="$(basename "$source" .cpp)"
    decoder="${name%_fuzz}"
    corpus="$out/corpus/$decoder"
    mkdir -p "$corpus"
    cp -n "$root/fuzz/seeds/$decoder/"* "$corpus/" 2>/dev/null || true
    dictionary=()
    [[ -f "$root/fuzz/$decoder.dict" ]] && dictionary=(-dict="$root/fuzz/$decoder.dict")
    echo "fuzz: $name for ${seconds}s"
    QT_QPA_PLATFORM=offscreen "$out/fuzz/$name" "${dictionary[@]}" -max_total_time="$seconds" \
        -artifact_prefix="$out/artifacts/$decoder-" -print_final_stats=1 "$corpus" 2>&1 | tail -n 12 || status=1
done
exit $status
