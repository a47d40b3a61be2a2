#!/usr/bin/env bash
# The zip, package and import tests on the path a build without ISA-L takes, where zlib
# inflates the deflated parts through minizip (the Windows builds' path): every other build
# on a machine with libisal-dev inflates them with ISA-L, so this one turns it off.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${W2FORMS_ZLIB_BUILD:-build-zlib}
tests=(package_test ooxml_test ods_reader_test open_workbook_test workbook_formats_test
       workbook_xlsx_test streamed_import_test hostile_workbooks_test)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DW2FORMS_USE_ISAL=OFF -DW2FORMS_WERROR=ON \
  -DW2FORMS_SANITIZE=ON >/dev/null
cmake --build "$build" -j"${W2FORMS_JOBS:-$(nproc)}" --target "${tests[@]}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
for t in "${tests[@]}"; do
  echo "== $t (zlib)"
  W2FORMS_SOURCE_DIR=$PWD "$build/$t" --gtest_brief=1
done
