#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing w2forms need, when missing,
# and the further packages named on the command line (a script's own needs).
#
#   scripts/deps.sh [PACKAGE ...]
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libhpdf-dev zlib1g-dev libminizip-dev libexpat1-dev   # the library
  libisal-dev                                           # its faster inflater (optional)
  libgtest-dev libgmock-dev libqpdf-dev poppler-utils   # the tests
  locales                                               # the comma-decimal test run
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    "${missing[@]}"
fi

# The suite runs a second time under a locale that writes numbers with a decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [[ $(id -u) -eq 0 ]]; then
    sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  fi
fi
