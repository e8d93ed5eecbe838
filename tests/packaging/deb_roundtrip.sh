#!/usr/bin/env bash
# Installs the package on this machine as a user would (apt-get), uses it
# from the installed files only (another folder, an empty environment): the
# command line, the window under a virtual display, the man page, the
# desktop entry and the metainfo; then purges it and checks that nothing it
# installed is left. Whatever happens, the machine is left as it was found:
# the package and any package apt-get added for it are purged again.
# Usage: deb_roundtrip.sh PACKAGE.deb    (as root, or with sudo at hand)
set -euo pipefail
deb=$(realpath "$1")
sudo=$([ "$(id -u)" = 0 ] || echo sudo)
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' tessaly 2>/dev/null | grep -q 'ok installed'; then
  echo "tessaly is installed already: this test would replace it; purge it first" >&2
  exit 1
fi
installed() { dpkg-query -W -f='${Package}:${Architecture} ${Status}\n' | sed -n 's/ install ok installed$//p' | sort; }
before=$(installed)
work=$(mktemp -d /tmp/tessaly-roundtrip.XXXXXX)
pids=()
restore() {
  local status=$?
  if ((${#pids[@]})); then kill "${pids[@]}" 2>/dev/null || true; fi
  if dpkg-query -W -f='${Status}' tessaly 2>/dev/null | grep -q 'ok installed'; then
    $sudo apt-get purge -y -q tessaly >/dev/null || status=1
  fi
  local added
  added=$(comm -13 <(echo "$before") <(installed))
  if [ -n "$added" ]; then
    echo "purging what was installed for the test: $added"
    # shellcheck disable=SC2086
    $sudo apt-get purge -y -q $added >/dev/null || status=1
  fi
  rm -rf "$work"
  exit $status
}
trap restore EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

echo "== installing $deb"
$sudo apt-get install -y -q "$deb" </dev/null >/dev/null
mapfile -t files < <(dpkg -L tessaly)

# From here on only the installed files: another folder, an empty environment.
cd "$work"
run() { env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 "$@"; }

echo "== the command line"
version=$(dpkg-deb -f "$deb" Version)
[ "$(run /usr/bin/tessaly --version)" = "tessaly $version" ] || fail "--version does not say $version"
printf 'a=2\nb=a*21\n' >sheet.txt
[ "$(run /usr/bin/tessaly --sheet sheet.txt)" = "$(printf 'a=2\nb=42')" ] || fail "--sheet"
echo 'sin(x)' | run /usr/bin/tessaly --plot plot.png
[ "$(head -c 8 plot.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "--plot wrote no PNG"
echo 'sin(x)' | run /usr/bin/tessaly --graph graph.svg
grep -q '<svg' graph.svg || fail "--graph wrote no SVG"

echo "== the window, under a virtual display"
display=
for n in $(seq 90 120); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=:$n; break; }
done
[ -n "$display" ] || fail "no free display number"
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
run DISPLAY="$display" /usr/bin/tessaly >window.log 2>&1 &
pids+=($!)
timeout 30 env DISPLAY="$display" xdotool search --sync --onlyvisible --name '^Tessaly$' >/dev/null ||
  { cat window.log >&2; fail "the window did not show"; }
kill "${pids[@]}" 2>/dev/null || true
pids=()

echo "== the man page, the desktop entry, the metainfo"
run MANPAGER=cat MANWIDTH=80 man tessaly 2>&1 | grep -q -- '--sheet' || fail "man tessaly does not render"
hints=$(desktop-file-validate /usr/share/applications/tessaly.desktop 2>&1)
[ -z "$hints" ] || fail "desktop-file-validate: $hints"
appstreamcli validate --no-net --pedantic /usr/share/metainfo/io.github.tessaly.tessaly.metainfo.xml >/dev/null ||
  fail "appstreamcli validate"

echo "== purging"
$sudo apt-get purge -y -q tessaly >/dev/null
for path in "${files[@]}"; do
  [ -e "$path" ] || continue
  # A folder shared with other packages (/usr/share/man/man1) stays.
  [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
  fail "left after purge: $path"
done
echo "installed, used and removed cleanly: ${#files[@]} paths, none left"
