#!/usr/bin/env bash
# Builds the Windows library w2forms.dll (and its import library) with MinGW-w64 twice, for
# 32-bit hosts into build-windows/ and for 64-bit hosts into build-windows64/, builds Free
# Pascal cross compilers for the Pascal host test, and runs the Windows tests of each DLL
# under Wine (32-bit and 64-bit) in a fresh prefix. Installs the Debian packages it needs
# when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${W2FORMS_WINDOWS_BUILD:-build-windows}
build64=${W2FORMS_WINDOWS64_BUILD:-build-windows64}
jobs=${W2FORMS_JOBS:-$(nproc)}

if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
apt_install() {
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq "$@"
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The cross compilers, zlib for Windows, the tools that fetch and unpack Debian's source
# packages, GoogleTest's sources, Free Pascal with its sources (the Pascal host's cross
# compilers are built from them), and 32-bit and 64-bit Wine.
packages=(cmake make g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix libz-mingw-w64-dev
          binutils-mingw-w64-i686 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
          binutils-mingw-w64-x86-64 dpkg-dev xz-utils libgtest-dev fpc fpc-source wine64)
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if ! installed wine32:i386 || ! installed wine; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  missing+=(wine wine32:i386)
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  apt_install "${missing[@]}"
fi

# The Free Pascal cross compilers and their run-time units, for the Pascal host.
scripts/windows-pascal.sh "$build/fpc"

# Wine's helper processes outlive the program that starts them and keep its output pipes
# open, which would make ctest wait for them: start them with no pipe attached, and stop
# them when the tests are done, whatever the outcome.
trap 'for p in "$PWD/$build/wine-prefix" "$PWD/$build64/wine-prefix"; do
        WINEPREFIX=$p wineserver -k 2>/dev/null || true; done' EXIT

# stage TRIPLET TOOLCHAIN BUILD_FOLDER WINEARCH: the DLL, its tests and their run.
stage() {
  local triplet=$1 toolchain=$2 dir=$3 arch=$4
  scripts/windows-deps.sh "$dir/deps" "$triplet"
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$toolchain" \
    -DW2FORMS_WINDOWS_DEPS="$PWD/$dir/deps/prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DW2FORMS_WERROR=ON -DW2FORMS_BUILD_TESTS=ON -DW2FORMS_FPC_TOOLS="$PWD/$build/fpc"
  cmake --build "$dir" -j"$jobs"

  # A fresh prefix inside the build folder. Wine's ANSI code page follows the locale:
  # C.UTF-8 gives Windows-1252, the code page of the payroll clerks' systems.
  (
    export WINEPREFIX=$PWD/$dir/wine-prefix WINEARCH=$arch WINEDEBUG=-all LC_ALL=C.UTF-8
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineserver -p
    wineboot -i </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
  )
}
stage i686-w64-mingw32 mingw-w64-i686.cmake "$build" win32
stage x86_64-w64-mingw32 mingw-w64-x86_64.cmake "$build64" win64
echo "Windows stage: $SECONDS s, package installation included"
