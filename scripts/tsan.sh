#!/usr/bin/env bash
# The concurrent-calls test under ThreadSanitizer: PDF and import calls on several threads
# at once must share nothing of the library's own, so any data race fails the run. With it,
# the .xlsx reader's own second thread, which inflates a large sheet beside its parse, and
# the command's --split, whose printers hand their files to committers on threads of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${W2FORMS_TSAN_BUILD:-build-tsan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DW2FORMS_WERROR=ON \
  -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
cmake --build "$build" -j"${W2FORMS_JOBS:-$(nproc)}" --target concurrent_calls_test package_test ooxml_test w2forms_cli
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
W2FORMS_SOURCE_DIR=$PWD "$build/concurrent_calls_test"
W2FORMS_SOURCE_DIR=$PWD "$build/package_test" --gtest_filter='ReadAhead.*'
W2FORMS_SOURCE_DIR=$PWD "$build/ooxml_test" --gtest_filter='XlsxReader.ALargeSheet*'
split=$(mktemp -d)
"$build/w2forms" print examples/employees.xlsx --split "$split" --jobs 3 >/dev/null
rm -rf "$split"
