#!/usr/bin/env bash
# Sets up a Debian 12 machine for Stadex, builds it, and then either starts
# the program (run) or runs every test (test).
set -euo pipefail
cd "$(dirname "$0")"

# The fonts: "Arial" of the windows resolves to Liberation Sans (same
# metrics); the layout tests also measure with Nimbus Sans and DejaVu Sans,
# the families it resolves to on other desktops.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools
          libqt6sql6-sqlite qt6-translations-l10n libzip-dev libpugixml-dev
          python3 python3-openpyxl
          fonts-liberation2 fonts-urw-base35 fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build_type=${BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type"

case "${1:-run}" in
  run)
    cmake --build build --target stadex stadex_template_files
    exec build/src/stadex --demo "${STADEX_DEMO:-$PWD/demo}" ;;
  test)
    cmake --build build
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" ;;
  *)
    echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
