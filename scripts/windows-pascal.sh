#!/usr/bin/env bash
# Builds Free Pascal cross compilers for 32-bit and 64-bit Windows (ppcross386, ppcrossx64)
# and their run-time units from Debian's fpc and fpc-source, for the Pascal host among the
# Windows tests. Usage: scripts/windows-pascal.sh FOLDER
# FOLDER/bin holds the compilers, FOLDER/units/<target> the units; a complete folder is
# reused as it is.
#
# Debian ships the sources without what the release tarball's build adds (the compiler's
# message include file, the generated Makefiles, rtl/<cpu>/makefile.cpu), so the compiler
# and the units are compiled here directly, as those Makefiles would. Free Pascal's own
# assembler and PE linker write the Windows programs, so no binutils are involved.
set -euo pipefail

out=$(mkdir -p "$1" && cd "$1" && pwd)
stamp="fpc 3.2.2 cross i386-win32 x86_64-win64; recipe 1"
if [[ -f $out/.complete && $(cat "$out/.complete") == "$stamp" ]]; then
  echo "Pascal cross compilers: reusing $out"
  exit 0
fi
version=$(fpc -iV)
src=/usr/share/fpcsrc/$version
msgs=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/fpc/$version/msg  # from fp-compiler
rm -rf "$out"
mkdir -p "$out/bin" "$out/work"
work=$out/work
log=$work/build.log
cp -r "$src/compiler" "$src/rtl" "$work/"

# The message texts compiled into the compiler, from the English message file.
(cd "$work/compiler" && mkdir -p utils/units &&
 fpc -FUutils/units -FEutils utils/msg2inc.pp && utils/msg2inc "$msgs/errore.msg" msg msg) \
  >>"$log" 2>&1 || { cat "$log"; exit 1; }

# compiler CPU_DEFINE CPU_FOLDER OUTPUT
compiler() {
  (cd "$work/compiler" && mkdir -p "$2/units" &&
   fpc -O2 -Xs -Sg -d"$1" -dRELEASE -Fi. -Fi"$2" -Fix86 -Fu"$2" -Fux86 -Fusystems \
     -FU"$2/units" -FE"$out/bin" -o"$3" pp.pas) >>"$log" 2>&1 || { cat "$log"; exit 1; }
}
# rtl COMPILER TARGET CPU SYSTEM_FOLDER SYSINIT: the units a console program with Windows,
# SysUtils and Classes uses, built as rtl/<system>/Makefile.fpc builds them.
rtl() {
  local units=$out/units/$2-$1
  mkdir -p "$units"
  local ppc=("$out/bin/$3" -n -T"$1" -P"$2" -O2 -FU"$units" -Fu"$units" -Fi../inc -Fi../"$2"
             -Fi../win -Fi.)
  (cd "$work/rtl/$4" &&
   "${ppc[@]}" -Us -Sg system.pp &&
   "${ppc[@]}" -Fi../objpas ../objpas/objpas.pp &&
   "${ppc[@]}" ../inc/heaptrc.pp &&
   "${ppc[@]}" "$5" &&
   "${ppc[@]}" -Fi../objpas/sysutils -Fi../objpas/classes -Fu../"$2" -Fi../objpas \
     -Fi../win/wininc -Fu../win/wininc -Fu../win -Fu../inc -Fu../objpas buildrtl.pp) \
    >>"$log" 2>&1 || { cat "$log"; exit 1; }
}
compiler i386 i386 ppcross386 &
compiler x86_64 x86_64 ppcrossx64 &
wait
rtl win32 i386 ppcross386 win32 sysinitpas.pp &
rtl win64 x86_64 ppcrossx64 win64 sysinit.pp &
wait
[[ -x $out/bin/ppcross386 && -f $out/units/i386-win32/sysutils.ppu &&
   -x $out/bin/ppcrossx64 && -f $out/units/x86_64-win64/sysutils.ppu ]] || { cat "$log"; exit 1; }
rm -rf "$work/compiler" "$work/rtl"
echo "$stamp" >"$out/.complete"
echo "Pascal cross compilers: built into $out"
