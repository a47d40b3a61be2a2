#!/usr/bin/env bash
# Cross-builds the libraries w2forms.dll links, for 32-bit or 64-bit Windows, from Debian 12's
# own source packages: libHaru 2.3.0, expat 2.5.0 and minizip 1.1 as static libraries, and
# GoogleTest for the Windows test programs.
# Usage: scripts/windows-deps.sh DEPS_FOLDER [i686-w64-mingw32 | x86_64-w64-mingw32]
# The finished prefix is DEPS_FOLDER/prefix; when it is complete it is reused as it is.
#
# The sources are fetched with apt-get source through a deb-src list and package lists of
# our own inside DEPS_FOLDER, so the machine's apt configuration and lists stay untouched.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$deps/prefix
triplet=${2:-i686-w64-mingw32}
case $triplet in
  i686-w64-mingw32) toolchain=$root/cmake/toolchains/mingw-w64-i686.cmake
                    arch_flags=(-msse2 -mfpmath=sse -mstackrealign) ;;  # as the toolchain's
  x86_64-w64-mingw32) toolchain=$root/cmake/toolchains/mingw-w64-x86_64.cmake; arch_flags=() ;;
  *) echo "unknown target $triplet" >&2; exit 2 ;;
esac
# Changing what is built below changes this stamp, which rebuilds the cache.
stamp="libharu-2.3.0 expat-2.5.0 minizip-1.1 gtest; $triplet; recipe 3"
if [[ -f $prefix/.complete && $(cat "$prefix/.complete") == "$stamp" ]]; then
  echo "Windows dependencies: reusing $prefix"
  exit 0
fi
rm -rf "$deps/src" "$deps/build" "$prefix"
mkdir -p "$deps/src" "$deps/build" "$prefix"

jobs=${W2FORMS_JOBS:-$(nproc)}

# --- a private apt view holding only the machine's archives as deb-src ---------------------
apt=$deps/apt
mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
: >"$apt/none.list"
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/parts/$(basename "$f")"
done
{
  [[ -f /etc/apt/sources.list ]] && sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list
  for f in /etc/apt/sources.list.d/*.list; do sed -n 's/^deb \(.*\)/deb-src \1/p' "$f"; done
} >"$apt/parts/machine.list"
shopt -u nullglob
apt_opts=(-q -o "Dir::Etc::SourceList=$apt/none.list" -o "Dir::Etc::SourceParts=$apt/parts"
          -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
          -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" update >"$apt/update.log" 2>&1 || { cat "$apt/update.log"; exit 1; }

# fetch PACKAGE VERSION_PREFIX [apt-get source options]: the newest version of PACKAGE that
# starts with VERSION_PREFIX and that the archive still serves (a mirror may lag behind the
# security archive's newest upload, so older bookworm versions are tried in turn).
fetch() {
  local package=$1 want=$2 version
  shift 2
  for version in $(apt-cache "${apt_opts[@]}" showsrc "$package" |
                   sed -n 's/^Version: //p' | grep "^$want" | sort -rV | uniq); do
    if (cd "$deps/src" && apt-get "${apt_opts[@]}" source "$@" "$package=$version") \
        >>"$deps/src/fetch.log" 2>&1; then
      echo "Windows dependencies: $package $version"
      return 0
    fi
  done
  echo "could not fetch the source package $package $want" >&2
  cat "$deps/src/fetch.log" >&2
  return 1
}

cmake_cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX="$prefix" -DW2FORMS_WINDOWS_DEPS="$prefix"
             -DCMAKE_CROSSCOMPILING_EMULATOR= -Wno-dev --no-warn-unused-cli)

# --- libHaru: its own CMake build, static only, without PNG -----------------------------------
# With Debian's patches when the archive serves them; otherwise (as on mirrors that lack
# libharu's .debian.tar.xz) the upstream tarball of the same version; the PDFs it writes
# differ from those of Debian's Linux build only in the banner ("2.3.0RC2" for "2.3.0").
if fetch libharu 2.3.0 2>/dev/null; then
  haru_src=$(echo "$deps"/src/libharu-2.3.0*/)
else
  fetch libharu 2.3.0 --tar-only
  tar -C "$deps/src" -xf "$deps"/src/libharu_2.3.0*.orig.tar.*
  haru_src=$(echo "$deps"/src/libharu-RELEASE_2_3_0/)
fi
cmake -S "$haru_src" -B "$deps/build/libharu" "${cmake_cross[@]}" -DLIBHPDF_SHARED=OFF \
  -DLIBHPDF_STATIC=ON -DLIBHPDF_EXAMPLES=OFF -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON \
  -DZLIB_USE_STATIC_LIBS=ON >"$deps/build/libharu.log" 2>&1
cmake --build "$deps/build/libharu" -j"$jobs" >>"$deps/build/libharu.log" 2>&1
cmake --install "$deps/build/libharu" >>"$deps/build/libharu.log" 2>&1

# --- expat, with Debian's security patches applied by apt-get source ---------------------------
fetch expat 2.5.0-
expat_src=$(echo "$deps"/src/expat-2.5.0/expat)
# Debian's patches test "#if XML_DTD == 1", as the autotools config defines it; CMake's
# template defines XML_DTD empty, which breaks that test, so give it the value 1.
sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/; s/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' \
  "$expat_src/expat_config.h.cmake"
cmake -S "$expat_src" -B "$deps/build/expat" "${cmake_cross[@]}" -DEXPAT_SHARED_LIBS=OFF \
  -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
  -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF >"$deps/build/expat.log" 2>&1
cmake --build "$deps/build/expat" -j"$jobs" >>"$deps/build/expat.log" 2>&1
cmake --install "$deps/build/expat" >>"$deps/build/expat.log" 2>&1

# --- minizip: its C files compiled directly, Windows file functions included -------------------
fetch minizip 1.1-
mz_src=$(echo "$deps"/src/minizip-1.1)
mz_build=$deps/build/minizip
mkdir -p "$mz_build" "$prefix/include/minizip" "$prefix/lib"
for c in ioapi unzip zip mztools iowin32; do
  "$triplet-gcc-posix" -O2 "${arch_flags[@]}" -c "$mz_src/$c.c" -o "$mz_build/$c.o" 2>>"$mz_build/warnings.log" &
done
wait
"$triplet-ar" rcs "$prefix/lib/libminizip.a" "$mz_build"/*.o
cp "$mz_src"/{ioapi,unzip,zip,mztools,iowin32,crypt}.h "$prefix/include/minizip/"

# --- GoogleTest, from the sources Debian installs with libgtest-dev ---------------------------
cmake -S /usr/src/googletest -B "$deps/build/googletest" "${cmake_cross[@]}" -DBUILD_GMOCK=OFF \
  -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF >"$deps/build/googletest.log" 2>&1
cmake --build "$deps/build/googletest" -j"$jobs" >>"$deps/build/googletest.log" 2>&1
cmake --install "$deps/build/googletest" >>"$deps/build/googletest.log" 2>&1

echo "$stamp" >"$prefix/.complete"
echo "Windows dependencies: built into $prefix"
