#!/usr/bin/env bash
# Builds w2forms from scratch with warnings as errors and the sanitizers on, and runs every
# test: the unit tests, the fuzz corpus replays and the command and install tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${W2FORMS_TEST_BUILD:-build-test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DW2FORMS_WERROR=ON -DW2FORMS_SANITIZE=ON
cmake --build "$build" -j"$(nproc)"
# The suppression file lists none at present (it says why each would be there); any leak
# fails the run.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
# The same suite again under a comma-decimal locale: nothing may depend on the locale.
if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  LC_ALL=de_DE.UTF-8 ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
else
  echo "de_DE.UTF-8 is not available: the comma-decimal run was skipped" >&2
fi
