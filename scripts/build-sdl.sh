#!/usr/bin/env bash
# Builds the SDL2 the program links: Debian's own source of SDL 2.26.5 (checked against its
# SHA-256), as a static library with only what a window on X11 needs. Debian's shared SDL2
# loads some 50 libraries at every start (sound servers, Wayland, DRM, D-Bus and what they
# pull in), which costs a start 5 to 7 ms here; this one loads the X11 libraries only.
#
#   scripts/build-sdl.sh     prints the CMake option that points the build at it
#
# Built once into build-deps/ and kept there (make clean leaves it). When the source cannot
# be fetched or built, says why on standard error and prints the option that makes the
# build use the system's SDL2 instead, which works the same, only starts slower.
set -uo pipefail
cd "$(dirname "$0")/.."

VERSION=2.26.5
TARBALL=libsdl2_${VERSION}+dfsg.orig.tar.gz
URL=https://deb.debian.org/debian/pool/main/libs/libsdl2/$TARBALL
# As bookworm's source index lists it (main/source/Sources.xz, whose hash the archive's
# signed InRelease gives).
SHA256=b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3
# X11 linked in; the dummy driver for the tests; Wayland and its decorations loaded only if
# tried (with WAYLAND_DISPLAY set and no X server). No sound, joysticks, haptics, sensors or
# KMS. No D-Bus: on X11 SDL would use it only to inhibit the screen saver, which this
# program never does, and to hand keys to IBus or Fcitx, which would convert a drill's keys
# (with XMODIFIERS naming either, SDL then opens X11's local input method: compose keys).
OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON
  -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON
  -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF
  -DSDL_KMSDRM=OFF -DSDL_VULKAN=OFF -DSDL_OFFSCREEN=OFF -DSDL_LIBSAMPLERATE=OFF
  -DSDL_DBUS=OFF -DSDL_IBUS=OFF -DSDL_X11_SHARED=OFF
  -DSDL_WAYLAND_SHARED=ON -DSDL_WAYLAND_LIBDECOR_SHARED=ON)

DEPS=$PWD/build-deps
PREFIX=$DEPS/sdl2-$VERSION
STAMP=$PREFIX/built-with
WANT="$SHA256 ${OPTIONS[*]}"

use_system() {
  echo "build-sdl: $1; using the system's SDL2 (the program starts some ms slower)" >&2
  echo "-DSDL2_DIR=SDL2_DIR-NOTFOUND"
  exit 0
}

if [ ! -f "$STAMP" ] || [ "$(cat "$STAMP")" != "$WANT" ]; then
  rm -rf "$PREFIX" "$DEPS/sdl2-src" "$DEPS/sdl2-build"
  mkdir -p "$DEPS"
  echo "build-sdl: fetching and building SDL $VERSION (once; about a minute)" >&2
  if [ ! -f "$DEPS/$TARBALL" ] || ! echo "$SHA256  $DEPS/$TARBALL" | sha256sum -c --status; then
    curl -fsSL --connect-timeout 20 --max-time 180 --retry 2 -o "$DEPS/$TARBALL.part" "$URL" ||
      use_system "could not fetch $URL"
    echo "$SHA256  $DEPS/$TARBALL.part" | sha256sum -c --status || {
      rm -f "$DEPS/$TARBALL.part"
      use_system "$URL is not the file expected (SHA-256 differs)"
    }
    mv "$DEPS/$TARBALL.part" "$DEPS/$TARBALL"
  fi
  mkdir -p "$DEPS/sdl2-src"
  tar -xzf "$DEPS/$TARBALL" -C "$DEPS/sdl2-src" --strip-components=1 ||
    use_system "could not unpack $TARBALL"
  log=$DEPS/sdl2-build.log
  { cmake -S "$DEPS/sdl2-src" -B "$DEPS/sdl2-build" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
      "${OPTIONS[@]}" &&
      cmake --build "$DEPS/sdl2-build" -j"$(nproc)" &&
      cmake --install "$DEPS/sdl2-build"; } >"$log" 2>&1 ||
    use_system "its build failed (see $log)"
  echo "$WANT" >"$STAMP"
  rm -rf "$DEPS/sdl2-src" "$DEPS/sdl2-build"
fi
echo "-DSDL2_DIR=$PREFIX/lib/cmake/SDL2"
