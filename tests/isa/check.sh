#!/usr/bin/env bash
# The program runs on every x86-64 processor: AVX instructions stand only in the AVX2 pixel
# loops, which run once the processor has said it has AVX2. Prints every other function that
# holds one and fails if there is one; skips off x86-64.
set -euo pipefail

binary="$1"
[[ "$(uname -m)" == x86_64 ]] || { echo "isa: not an x86-64 machine"; exit 77; }
command -v objdump >/dev/null || { echo "isa: objdump is missing"; exit 77; }

# A VEX-encoded instruction names an xmm or ymm register, or is vzeroupper.
offenders="$(objdump -d --no-show-raw-insn -C "$binary" | awk '
    /^[0-9a-f]+ <.*>:$/ { name = substr($0, index($0, "<")); next }
    /\tv[a-z0-9]+ .*%[xy]mm|\tvzeroupper/ { if (!(name in seen)) { seen[name] = 1; print name } }' |
    grep -v '^<pixolo::picture::avx2::' || true)"
if [[ -n "$offenders" ]]; then
    echo "isa: AVX instructions outside the AVX2 pixel loops:"
    echo "$offenders"
    exit 1
fi
echo "isa: AVX instructions only in the AVX2 pixel loops"
