#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vantrel need.
# Only what is missing is installed, so a second run is quick and offline.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6printsupport6 libgl-dev
  libsqlite3-dev sqlite3
  libpq-dev postgresql
  libmariadb-dev mariadb-server
  unixodbc-dev unixodbc libsqliteodbc
  libxlsxwriter-dev libqpdf-dev python3-openpyxl
  cups cups-client libcups2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils unzip xdg-utils valgrind
  fonts-dejavu-core fonts-noto-color-emoji fonts-urw-base35
  # Emoji with outline glyphs, which a PDF can embed, for the reports.
  fonts-symbola
  # Chinese, Japanese and Korean glyphs, which the other fonts lack; the smallest such font.
  fonts-wqy-microhei
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; run this script as root to install them." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # Servers are started by the test script itself, never by the package's own
  # service scripts; a policy the machine already has is left as it is.
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d
    chmod +x /usr/sbin/policy-rc.d
    trap 'rm -f /usr/sbin/policy-rc.d' EXIT
  fi
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
