#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR as a distribution would, then
# checks that every file is there, that the validators accept the desktop
# entry and the metainfo, that the man page covers every option --help
# names, that the installed program finds its Qt part, and that the one
# version reaches --version, the metainfo's release, the package's
# configuration, the changelog and the Qt part (which refuses a program of
# another release).
# Usage: check_install.sh BUILD_DIR SCRATCH_DIR VERSION
set -euo pipefail
build=$1
root=$2
version=$3
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "missing validator: $tool" >&2; exit 1; }
done

usr=$root/usr
for file in bin/tessaly share/applications/tessaly.desktop \
            share/icons/hicolor/scalable/apps/tessaly.svg \
            share/metainfo/io.github.tessaly.tessaly.metainfo.xml \
            share/man/man1/tessaly.1.gz share/doc/tessaly/copyright \
            share/doc/tessaly/changelog.gz; do
  [ -e "$usr/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ -n "$(find "$usr" -path '*/tessaly/tessaly-qt.so')" ] ||
  { echo "not installed: the Qt part" >&2; exit 1; }

# A hint counts as a failure: desktop-file-validate prints it and exits 0.
hints=$(desktop-file-validate "$usr/share/applications/tessaly.desktop" 2>&1)
[ -z "$hints" ] || { echo "$hints" >&2; exit 1; }
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/io.github.tessaly.tessaly.metainfo.xml"

help=$("$usr/bin/tessaly" --help)
for option in $(grep -o -- '--[a-z]*' <<<"$help" | sort -u); do
  zgrep -q -- "${option//-/\\\\-}" "$usr/share/man/man1/tessaly.1.gz" ||
    { echo "the man page does not mention $option" >&2; exit 1; }
done

echo 'sin(x)' | QT_QPA_PLATFORM=offscreen "$usr/bin/tessaly" --plot "$root/plot.png"
[ -s "$root/plot.png" ] || { echo "the installed program wrote no plot" >&2; exit 1; }

same() {  # what, found
  [ "$2" = "$version" ] || { echo "$1 gives version \"$2\", not $version" >&2; exit 1; }
}
same "--version" "$("$usr/bin/tessaly" --version | sed -n 's/^tessaly //p')"
same "the metainfo" "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
  "$usr/share/metainfo/io.github.tessaly.tessaly.metainfo.xml")"
same "the package" "$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
same "the changelog" "$(zcat "$usr/share/doc/tessaly/changelog.gz" | sed -n '1s/^tessaly (\([^)]*\)).*/\1/p')"
echo "installed files complete and valid"
