#!/bin/sh
# Installs the Debian packages that building the Linux program
# (install-deps.sh), the page alone (install-deps.sh web), building
# everything (install-deps.sh build) or building and testing everything
# (install-deps.sh test) need, or, when not run as root, prints the apt-get
# line to run and stops.
set -e
PACKAGES="cmake make g++ libfltk1.3-dev libxft-dev libsystemd-dev fonts-dejavu-core"
case "${1:-}" in build|test)
    PACKAGES="$PACKAGES libgtest-dev libbenchmark-dev libxtst-dev \
g++-mingw-w64-i686 binutils-mingw-w64-i686 imagemagick file dpkg-dev \
emscripten node-acorn terser python3" ;;
# The page alone (make web): Emscripten, whose optimiser needs acorn, terser
# for its script and ImageMagick for its icons.
web)
    PACKAGES="cmake make emscripten node-acorn terser imagemagick python3" ;;
esac
# fonts-wine, which wine only recommends, gives Wine its System font; without
# it the .exe is laid out in a much wider face.
if [ "${1:-}" = test ]; then
    PACKAGES="$PACKAGES xvfb xauth xdotool xclip x11-utils x11-apps x11-xserver-utils \
desktop-file-utils appstream lintian zip unzip \
clang libclang-rt-14-dev valgrind \
wine wine32:i386 fonts-wine python3 chromium \
dbus at-spi2-core python3-pyatspi"
fi

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

# wine32 comes from the i386 architecture, which apt must know first.
need_i386=""
case "$missing" in *:i386*)
    dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1 ;;
esac

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    [ -n "$need_i386" ] && echo "  sudo dpkg --add-architecture i386" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends$missing" >&2
    exit 1
fi
echo "Installing:$missing"
[ -n "$need_i386" ] && dpkg --add-architecture i386
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
