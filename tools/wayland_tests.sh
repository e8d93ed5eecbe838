#!/usr/bin/env bash
# The window tests again on Wayland, at scale factors 1 and 2: Qt's wayland
# platform plugin under weston. Weston runs its X11 backend on a virtual X
# display because that backend gives it a seat with a keyboard: under the
# headless backend no window ever gets the keyboard focus.
# Usage: tools/wayland_tests.sh [WINDOW_TESTS_BINARY]
set -euo pipefail
tests=${1:-build/tests/window_tests}
runtime=$(mktemp -d)  # the Wayland socket's folder, this user's alone
chmod 700 "$runtime"
pids=()
trap 'if ((${#pids[@]})); then kill "${pids[@]}" 2>/dev/null || true; fi; rm -rf "$runtime"' EXIT

# A free X display, as Xvfb picks it.
exec 3>"$runtime/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$runtime/display" ] && break; sleep 0.1; done
display=:$(cat "$runtime/display")

# No input method panel: it is a client of its own that nothing here uses.
printf '[input-method]\npath=\n[shell]\npanel-position=none\n' >"$runtime/weston.ini"
DISPLAY=$display XDG_RUNTIME_DIR=$runtime weston --config="$runtime/weston.ini" \
  --backend=x11-backend.so --socket=tessaly-tests --width=1400 --height=1000 \
  >"$runtime/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$runtime/tessaly-tests" ] && break; sleep 0.1; done
if [ ! -S "$runtime/tessaly-tests" ]; then
  cat "$runtime/weston.log" >&2
  echo "weston did not start" >&2
  exit 1
fi

for scale in 1 2; do
  echo "Window tests on Wayland at scale factor $scale"
  XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=tessaly-tests QT_QPA_PLATFORM=wayland \
    QT_SCALE_FACTOR=$scale "$tests"
done
