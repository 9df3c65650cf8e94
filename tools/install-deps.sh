#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Morivane need.
# Idempotent: when everything is present it only asks dpkg and exits quietly.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git ccache
  # the package's manual pages, and the checks of the package
  help2man man-db lintian
  # Qt 6 and its runtime pieces
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  qt6-declarative-dev qt6-declarative-dev-tools
  qt6-multimedia-dev qt6-positioning-dev libqt6positioning6-plugins
  qt6-svg-dev qt6-shadertools-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtmultimedia qml6-module-qtcore
  # Qt's own texts (dialogs, text fields' menus) in a French session
  qt6-translations-l10n
  # the open dialog of the library page (the desktop portal's file chooser where in use)
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  # the tray panel's pull-down menus, native so that a long list is never cut
  qml6-module-qt-labs-platform
  # WebP and TIFF pictures (GNOME's own desktop pictures are WebP)
  qt6-image-formats-plugins
  fonts-dejavu-core
  # the icon font the interface draws its symbols with, and OpenGL for Qt Quick under Xvfb
  fonts-material-design-icons-iconfont libgl1-mesa-dri
  # coroutines over Qt
  qcoro-qt6-dev
  # images, video and sound decoding
  libheif-dev libheif-examples libx265-199
  # the reference of the thumbnail benchmark
  libvips-tools
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev ffmpeg
  libpulse-dev
  # hashing
  libssl-dev openssl
  # time zones (the solar clock and seasons are read in named zones)
  tzdata
  # X11
  libxcb1-dev libxcb-ewmh-dev libxcb-randr0-dev libxcb-image0-dev libxcb-icccm4-dev libx11-xcb-dev
  libxcb-keysyms1-dev libxcb-xtest0-dev libxcb-dpms0-dev
  # the desktop widget lets the pointer through outside its controls (an input shape)
  libxcb-shape0-dev
  xvfb xauth x11-xserver-utils x11-utils
  # a window manager for the tests that need one (minimising and activating others' windows, the floating windows' states, moves and focus)
  openbox
  # desktop buses and settings
  dbus dbus-bin dbus-daemon dbus-x11
  libglib2.0-bin gsettings-desktop-schemas xfconf libxfconf-0-3
  # the desktop-picture settings of Cinnamon and MATE (their schemas only)
  cinnamon-desktop-data mate-desktop-common
  python3 python3-dbus python3-gi python3-dbusmock
  xdg-utils
  # checks the autostart entry the login item writes
  desktop-file-utils
  # the location service behind Qt Positioning (the application runs without it)
  geoclue-2.0
  # sound server for tests
  pulseaudio pulseaudio-utils
  # desktop entry and AppStream checks, the Debian package and its tests
  desktop-file-utils appstream dpkg-dev file binutils strace
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev curl
  # the tests' huge pictures are compressed with zlib
  zlib1g-dev
  # the fuzz targets (tools/fuzz.sh): clang with libFuzzer and the sanitizers' runtimes
  clang libclang-rt-14-dev
)

# one dpkg query for all: installed packages print "ii"; the rest are missing
declare -A installed=()
while read -r name status; do
  if [ "$status" = "ii" ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

[ "${#missing[@]}" -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi

echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
