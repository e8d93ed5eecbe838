#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR as a distribution would, then
# checks that every file is there, that the validators accept the desktop
# entry and the metainfo, that the man page covers every option --help
# names, and that the installed program finds its Qt part.
# Usage: check_install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
root=$2
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "missing validator: $tool" >&2; exit 1; }
done

usr=$root/usr
for file in bin/tessaly share/applications/tessaly.desktop \
            share/icons/hicolor/scalable/apps/tessaly.svg \
            share/metainfo/io.github.tessaly.tessaly.metainfo.xml \
            share/man/man1/tessaly.1 share/doc/Tessaly/LICENSE; do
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
  grep -q -- "${option//-/\\\\-}" "$usr/share/man/man1/tessaly.1" ||
    { echo "the man page does not mention $option" >&2; exit 1; }
done

echo 'sin(x)' | QT_QPA_PLATFORM=offscreen "$usr/bin/tessaly" --plot "$root/plot.png"
[ -s "$root/plot.png" ] || { echo "the installed program wrote no plot" >&2; exit 1; }
echo "installed files complete and valid"
