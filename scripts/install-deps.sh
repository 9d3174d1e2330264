#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  # The Caps Lock state is read and set through XKB under X11.
  libx11-dev
  libsqlite3-dev libcurl4-openssl-dev libzip-dev libzint-dev libsodium-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  # Liberation Sans Narrow stands in for the narrow face of the amount boxes and totals.
  fonts-liberation
  python3 python3-pyftpdlib
  # Printed documents are read back as text, as pictures and as barcodes by the tests.
  poppler-utils zbar-tools
  # The system-printer path is tested on a private CUPS scheduler with a CUPS-PDF queue; the tests point the print
  # system's client library at it.
  cups printer-driver-cups-pdf libcups2-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
