#!/usr/bin/env bash
# Every test again on the library as it ships: optimised and without the sanitizers, whose
# builds load the shared C++ runtime, so with the runtime linked into the library. The
# address-space scan can then take the same build (scripts/address_space_scan.sh DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${W2FORMS_RELEASE_BUILD:-build-release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DW2FORMS_WERROR=ON >/dev/null
cmake --build "$build" -j"${W2FORMS_JOBS:-$(nproc)}"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
