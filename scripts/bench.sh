#!/usr/bin/env bash
# Builds a Release w2forms with the benchmark programs, generates the workbooks and packed
# records, and runs ours beside the floors (inflate + expat, inflating with zlib and with
# ISA-L; FreeXL; bare libHaru) and the peers (openpyxl, xlrd, reportlab). Prints the table
# and writes it as CSV.
#
#   scripts/bench.sh [--quick] [--runs N] [--peer-runs M] [--csv FILE]
#
# Inputs and outputs stay in build-bench/work between runs; a full run takes about
# twenty minutes, most of it the 1,000,000-row sheet (--quick leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."

# The floors' and peers' libraries, for the benchmark only.
scripts/deps.sh libfreexl-dev python3-openpyxl python3-xlrd python3-xlwt python3-reportlab \
  python3-pil

jobs=$(nproc)
((jobs > 6)) && jobs=6
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DW2FORMS_BUILD_TESTS=OFF \
  -DW2FORMS_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-bench -j"$jobs" >/dev/null
exec /usr/bin/python3 bench/run_bench.py --build build-bench --work build-bench/work "$@"
