#!/usr/bin/env bash
# Builds w2forms and prints the sample workbook's W-2s with the bundled artwork to
# out/w2-sample.pdf.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DW2FORMS_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)"
mkdir -p out
build/w2forms print examples/employees.xlsx --out out/w2-sample.pdf
echo "Wrote out/w2-sample.pdf"
