#!/usr/bin/env bash
# Installs every Debian package Tagwell needs to build, run and test.
# Idempotent and non-interactive: packages already present are skipped, so a warm machine pays nothing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # Qt 6
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-mysql libqt6sql6-odbc
  qt6-svg-dev qt6-pdf-dev qt6-connectivity-dev qt6-httpserver-dev qt6-websockets-dev
  qt6-image-formats-plugins qt6-qpa-plugins libqt6svg6 libqt6opengl6-dev libgl-dev
  qtkeychain-qt6-dev
  # Qt's own words (its file dialog, its standard buttons) in the user's language
  qt6-translations-l10n
  # libraries
  nlohmann-json3-dev libzint-dev libzxing-dev zlib1g-dev libicu-dev libgif-dev libsqlite3-dev libdeflate-dev
  # readers of uploaded spreadsheets in the local API server (xlsx, xls)
  libquazip1-qt6-dev libfreexl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # writers of the PDF and image test fixtures (tests/fixtures/make_pdf_and_image_fixtures.py)
  python3-reportlab python3-pil qpdf
  # writers of the spreadsheet test files (tests/api_server/write_test_workbook.cpp, tests/fixtures/data_source/make_goods_xls.py)
  libxlsxwriter-dev python3-xlwt
  # readers of what `tagwell-dev save-label` writes: pdfinfo for its PDF pages, file for its image kinds
  poppler-utils file sqlite3
  # a private session bus for the keep-awake lock's test
  dbus-daemon
  xvfb xauth
  # data-source servers the tests run on loopback
  postgresql mariadb-server tdsodbc unixodbc-dev
  # the print server a test runs with a queue of its own (cupsd, lpadmin, lpstat; the queue's pass-through
  # filter comes with cups-core-drivers)
  cups cups-client cups-core-drivers
  # fonts, so text renders the same everywhere
  fonts-noto-core fonts-noto-cjk fontconfig
  # the fonts' names in each language, for the system font list
  libfontconfig-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
