#!/usr/bin/env bash
# Runs whole W2CreatePdf and import calls under address-space limits (`ulimit -v`) from
# 10 MB upwards: a host process must never die because memory ran short, so every run has to
# end in a status. Prints the outcome of each limit band and fails when any run ended in a
# signal, or when a message is not one of the library's sentences.
#
#   scripts/address_space_scan.sh [BUILD_DIR]
# BUILD_DIR holds address_space_probe from a build without the sanitizers (they reserve
# terabytes of address space and cannot run under a limit); default build-scan, configured
# and built here when missing. W2_SCAN_FROM_KB, W2_SCAN_TO_KB and W2_SCAN_STEP_KB set the
# range (default 10 MB to 160 MB in steps of 256 KB); the imports are scanned again in 16 KB
# steps from 13 MB to 20 MB whatever they say.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-scan}
from=${W2_SCAN_FROM_KB:-10240} to=${W2_SCAN_TO_KB:-163840} step=${W2_SCAN_STEP_KB:-256}
probe=$build/address_space_probe
if [[ ! -x $probe || ! -x $build/large_book ]]; then
  scripts/deps.sh
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DW2FORMS_SANITIZE=OFF >/dev/null
  cmake --build "$build" -j"${W2FORMS_JOBS:-$(nproc)}" --target address_space_probe large_book
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The records of the example workbook, as the host would hand them back.
"$probe" import examples/employees.xlsx "$work/records.packed" >/dev/null
# A sheet of some 4 MB, which the import inflates on a second thread when one can be had.
"$build/large_book" "$work/large.xlsx" 40000

failures=0
scan() {  # name, then the probe's arguments
  local name=$1 last="" first="" kb outcome rc
  shift
  for ((kb = from; kb <= to; kb += step)); do
    rm -f "$work/out"*
    set +e
    outcome=$( (ulimit -v $kb; exec "$probe" "$@") 2>"$work/stderr" | tr '\n' ' ')
    rc=${PIPESTATUS[0]}
    set -e
    if ((rc >= 128)); then
      outcome="SIGNAL $((rc - 128)) ($(kill -l $((rc - 128)) 2>/dev/null || echo '?'))"
      failures=$((failures + 1))
      
    elif [[ $outcome == *"std::"* ]]; then
      # A run-time library's own text is no sentence for a clerk.
      failures=$((failures + 1))
      outcome="NOT A SENTENCE: $outcome"
    elif [[ $outcome == *damaged* ]]; then
      # Every input here is sound: memory running short must never be told as damage.
      failures=$((failures + 1))
      outcome="SOUND INPUT CALLED DAMAGED: $outcome"
    elif ((rc == 3 || rc == 127)); then
      outcome="probe could not start"
    elif ((rc != 0)); then
      outcome="exit $rc"
    fi
    if [[ $outcome != "$last" ]]; then
      [[ -n $last ]] && printf '%-5s %6s-%6s KB: %s\n' "$name" "$first" "$((kb - step))" "$last"
      last=$outcome first=$kb
    fi
  done
  printf '%-5s %6s-%6s KB: %s\n' "$name" "$first" "$((kb - step))" "$last"
}

# 500 records, so that pages are added and the document saved under the limit too.
: >"$work/many.packed"
for ((i = 0; i < 125; i++)); do
  ((i)) && printf '\x1e' >>"$work/many.packed"
  cat "$work/records.packed" >>"$work/many.packed"
done

scan pdf pdf "$work/out.pdf" "$PWD/assets" "$work/records.packed"
step=1024 to=$((to < 65536 ? to : 65536)) scan pdf500 pdf "$work/out.pdf" "$PWD/assets" "$work/many.packed"
scan xlsx import examples/employees.xlsx "$work/out.packed"
scan xls import examples/employees.xls "$work/out.packed"
scan ods import tests/data/ods/libreoffice_types.ods "$work/out.packed"
scan csv import tests/data/csv/python_comma.csv "$work/out.packed"
step=1024 scan large import "$work/large.xlsx" "$work/out.packed"
# Finely around where the import's buffers, the inflating thread's stack and chunks (for the
# large sheet) and zlib's window are each allocated: a failure at any of them is memory.
from=13312 to=20480 step=16 scan xlsx import examples/employees.xlsx "$work/out.packed"
from=13312 to=20480 step=16 scan large import "$work/large.xlsx" "$work/out.packed"

if ((failures)); then
  echo "address-space scan: $failures runs ended in a signal or without a sentence" >&2
  exit 1
fi
echo "address-space scan: every run from $from to $to KB ended in a status"
