#!/usr/bin/env bash
# Builds the Debian package from a release build of this tree:
#   tools/build_deb.sh [BUILD_DIR]     (default build-deb)
# and prints its path. The build is configured for /usr with Debian's own
# hardening flags (dpkg-buildflags), and made reproducible: every file's
# time is SOURCE_DATE_EPOCH (the last commit's, unless set), and the source
# and build folders are mapped out of the binaries, so two builds of one
# commit in any two folders give the same bytes.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-build-deb}" && cd "${1:-build-deb}" && pwd)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) || {
    echo "build_deb.sh: not a git checkout; set SOURCE_DATE_EPOCH to the release's time" >&2
    exit 2
  }
fi
export SOURCE_DATE_EPOCH
# Debian's flags (-O2 -g, and all its hardening, immediate binding with
# it), with both folders mapped to fixed names in debug information and in
# __FILE__.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
map="-ffile-prefix-map=$source_dir=/usr/src/tessaly -ffile-prefix-map=$build=/usr/src/tessaly-build"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) $map"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The locale and the umask reach file modes and sorted lists.
export LC_ALL=C.UTF-8
umask 022
# Given on the command line rather than through the environment, which
# CMake reads only when it first configures a folder.
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_INSTALL_PREFIX=/usr -DTESSALY_BUILD_TESTS=OFF -DTESSALY_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/tessaly_*.deb  # only this build's package is left to find
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tessaly_*_*.deb)
echo "$deb"
