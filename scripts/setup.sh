#!/usr/bin/env bash
# Installs whatever is missing on a Debian 12 machine: system packages, then the npm pieces.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config git clang-format
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-dialogs
  qml6-module-qtquick-shapes qml6-module-qtqml qml6-module-qtqml-models
  qml6-module-qtqml-workerscript qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  qml6-module-qt-labs-platform qml6-module-qt-labs-folderlistmodel
  # The desktop's own file chooser: Qt's portal theme, the GTK dialog where no portal answers, and
  # Qt's platform theme interface that tells which one a file dialog gets, and Qt Quick's file
  # dialog, whose chooser says what was picked.
  qt6-xdgdesktopportal-platformtheme qt6-gtk-platformtheme qt6-base-private-dev qt6-declarative-private-dev
  # Whether a portal is on the session bus, asked through GLib's D-Bus before Qt starts.
  libglib2.0-dev
  qt6-svg-dev qt6-multimedia-dev libqt6svg6 qt6-qpa-plugins qt6-networkauth-dev
  qml6-module-qtwebengine qt6-webengine-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libswscale-dev
  libsqlitecpp-dev libsqlite3-dev sqlite3
  libmicrohttpd-dev
  dbus dbus-x11
  qtkeychain-qt6-dev
  libgtest-dev libgmock-dev
  chromium curl
  # A real X window for the tests that minimize and restore the app: a server, a window manager,
  # the tool that drives them and the one that reads the screen back.
  xvfb openbox xdotool x11-utils imagemagick
  # A Secret Service for the window tests that keep sign-in tokens as a desktop does.
  gnome-keyring libsecret-1-0
  # The command-line tools give the benchmarks their reference figures; the app never calls them.
  ffmpeg
)

missing=()
# A machine may already carry Node.js from elsewhere; Debian's npm would conflict with it.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Fonts and the browser driver come from the npm registry, pinned by package-lock.json.
if [ ! -d node_modules/@expo-google-fonts/montserrat ] || [ ! -d node_modules/playwright-core ]; then
  npm ci --no-audit --no-fund
fi
