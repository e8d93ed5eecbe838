#!/usr/bin/env bash
# Takes a screenshot of the running window under a virtual X display: the
# default sheet evaluated (a blank typed at the end of the sheet) and the
# default curves drawn (a blank typed at the end of the functions).
# Needs: xvfb openbox xdotool imagemagick.   Usage: tools/screenshot.sh OUT.png
# With QT_SCALE_FACTOR set (1.5, 2), the window as a high-density screen shows it.
# With SHOT=graph, tan(x) is added to the curves, the graph view opened with
# Ctrl+G, and the view taken instead, the pointer over it for the trace.
# With SHOT=guide (run it with LANG=fr_FR.UTF-8 for the French window), a
# sheet line with an error is typed (underlined where it lies), a curve that
# overflows (its fault box shows), then "lo" and Ctrl+Space for the
# completion list; with MENU=1 the results menu is opened instead of the list.
# The screen around the window and its fault box is taken.
# With SHOT=sliders, k=2 is typed in the sheet, k*sin(x) and x^2/k in the
# curves, and the graph view taken with k's slider; KEYS are then pressed
# in the view first (xdotool's names).
# With SHOT=answers, the graph view answers questions on the default curves:
# the cubic's derivative drawn, the area under sin(x) from 0 to pi shaded,
# the cubic's maximum pinned, and the pointer on its minimum, its points
# shown. The view's size is its first, whatever was remembered.
set -euo pipefail
out=${1:-docs/window.png}
binary=${TESSALY:-build/app/tessaly}
display=:97
# Every process started below is stopped on the way out, however the script
# ends; a process not yet started has no pid to stop.
pids=()
trap 'if ((${#pids[@]})); then kill "${pids[@]}" 2>/dev/null || true; fi' EXIT
Xvfb "$display" -screen 0 1600x1200x24 >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
if [ "${SHOT:-window}" = answers ]; then
  XDG_CONFIG_HOME=$(mktemp -d)  # the view's first size, not a remembered one
  export XDG_CONFIG_HOME
fi
"$binary" &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name '^Tessaly$' | head -1)
xdotool windowactivate --sync "$window"
sleep 0.5
xdotool key ctrl+End space           # Memo1 has the focus at start
xdotool key Tab Tab ctrl+End space   # on to Memo3
sleep 0.5
if [ "${SHOT:-window}" = graph ]; then
  xdotool key Return
  xdotool type --delay 30 'tan(x)'
  xdotool key ctrl+g
  sleep 1
  window=$(xdotool search --sync --onlyvisible --name 'graph' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH * 5 / 8)) $((Y + HEIGHT / 3))
  sleep 0.5
fi
if [ "${SHOT:-window}" = answers ]; then
  scale=${QT_SCALE_FACTOR:-1}
  xdotool key ctrl+g
  sleep 1
  window=$(xdotool search --sync --onlyvisible --name 'graph' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The view's own top left corner on the screen, below the title bar.
  X=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
  Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
  # A point of the view, in its logical pixels, on the screen.
  at() { echo "$(echo "$X + $1 * $scale" | bc | cut -d. -f1) $(echo "$Y + $2 * $scale" | bc | cut -d. -f1)"; }
  entry_x=$(echo "$WIDTH / $scale - 60" | bc)
  # x and y to the view's pixels in its first range, -20..12,7 by -11,8..15.
  px() { echo "($1 + 20) / 32.7 * 800" | bc -l; }
  py() { echo "(15 - ($1)) / 26.8 * 600" | bc -l; }
  xdotool mousemove $(at "$entry_x" 38) click 3   # the cubic's legend entry
  sleep 0.5
  xdotool key Down Return                          # Derivative
  sleep 0.5
  xdotool mousemove $(at "$entry_x" 22) click 3   # sin(x)'s
  sleep 0.5
  xdotool key Down Down Return                     # Area under the curve…
  sleep 1
  xdotool key ctrl+a
  xdotool type --delay 30 '0'
  xdotool key Tab ctrl+a
  xdotool type --delay 30 'pi'
  xdotool key Return
  sleep 1
  xdotool mousemove $(at "$(px -3.7749)" "$(py 7.2672)")   # the cubic's maximum
  sleep 1
  xdotool click 1
  sleep 0.5
  xdotool mousemove $(at "$(px 0.44152)" "$(py -0.22939)")   # and its minimum
  sleep 1
  import -window "$window" -frame "$out"
  echo "wrote $out"
  exit 0
fi
if [ "${SHOT:-window}" = sliders ]; then
  xdotool key shift+Tab shift+Tab ctrl+End Return   # back to Memo1
  xdotool type --delay 30 'k=2'
  xdotool key Tab Tab ctrl+End Return
  xdotool type --delay 30 'k*sin(x)'
  xdotool key Return
  xdotool type --delay 30 'x^2/k'
  xdotool key ctrl+g
  sleep 1
  window=$(xdotool search --sync --onlyvisible --name 'graph' | head -1)
  for key in ${KEYS:-}; do xdotool key "$key"; sleep 0.3; done
  sleep 0.5
  import -window "$window" -frame "$out"
  echo "wrote $out"
  exit 0
fi
if [ "${SHOT:-window}" = guide ]; then
  xdotool key Return
  xdotool type --delay 30 'exp(x*1000)'
  sleep 0.5
  xdotool key shift+Tab shift+Tab ctrl+End Return   # back to Memo1
  xdotool type --delay 30 'd=a/(b-b)'
  xdotool key Return
  xdotool type --delay 30 'lo'
  if [ "${MENU:-0}" = 1 ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    scale=${QT_SCALE_FACTOR:-1}
    xdotool mousemove "$(echo "$X + 60 * $scale" | bc)" "$(echo "$Y + 258 * $scale" | bc)" click 3
  else
    xdotool key ctrl+space
  fi
  sleep 1
  # The window, its fault box and any popup: the screen around them.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 60 + HEIGHT / 4))+$((X - 20))+$((Y - 40))" +repage "$out"
  echo "wrote $out"
  exit 0
fi
# The window with its title bar and frame.
import -window "$window" -frame "$out"
echo "wrote $out"
