#!/usr/bin/env bash
# Installs what building and testing VORA LOCATION needs on Debian 12, only
# when something is missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsqlite3-dev sqlite3 nlohmann-json3-dev libssl-dev zlib1g-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  xvfb xauth dbus-x11 x11-utils imagemagick python3 dpkg-dev
  python3-selenium xdotool poppler-utils at-spi2-core gir1.2-atspi-2.0 python3-gi strace openbox
  chromium
  clang-16 libclang-rt-16-dev
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  "$(dirname "$0")/install-packages.sh" nodejs npm
fi

node_major=$(node -p 'process.versions.node.split(".")[0]')
if ((node_major < 20)); then
  echo "Node.js 20 ou plus récent est nécessaire pour construire la page (trouvé : $(node --version))." >&2
  exit 1
fi
