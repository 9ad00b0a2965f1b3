#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need. Idempotent; run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  ccache mold lld
  hyphen-ru
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev zlib1g-dev tzdata
  rapidjson-dev nlohmann-json3-dev
  libspdlog-dev libcurl4-openssl-dev libsqlite3-dev
  nginx tinyproxy dante-server gzip unzip imagemagick
  clang-16 libclang-rt-16-dev llvm
  openssl libssl3 libssl-dev
  libcairo2-dev libpango1.0-dev fontconfig fonts-dejavu-core
  qt6-base-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libxrandr-dev
  xvfb x11-xserver-utils x11-utils xdotool trayer xclip poppler-utils openbox wmctrl
  gnumeric unrtf libxml2-utils libxml2-dev
  doxygen
)
# The rich edit and the grid exports have LibreOffice as their real peer, converting
# headless. Its parts without a GUI conflict with the full suite, which converts as well:
# a machine that has the full writer keeps the full suite. A test run starts the office once
# and converts through its Python bridge.
packages+=(python3-uno)
if dpkg-query -W -f='${Status}' libreoffice-writer 2>/dev/null | grep -q "install ok installed"; then
  packages+=(libreoffice-writer libreoffice-calc)
else
  packages+=(libreoffice-writer-nogui libreoffice-calc-nogui)
fi

# One query for all of them: a query per package costs seconds on every run.
installed=" $(dpkg-query -W -f='${Package}=${Status}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/=install ok installed$//p' | tr '\n' ' ' || true) "
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]}; run as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Servers installed for the tests (nginx, tinyproxy, dante) must not start as system
  # services: the test fixtures start their own on loopback.
  policy=/usr/sbin/policy-rc.d
  had_policy=0
  [ -e "$policy" ] && had_policy=1
  if [ "$had_policy" = 0 ]; then
    printf '#!/bin/sh\nexit 101\n' >"$policy"
    chmod +x "$policy"
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
  [ "$had_policy" = 0 ] && rm -f "$policy"
  exit "${status:-0}"
fi
