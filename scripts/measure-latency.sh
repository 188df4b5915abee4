#!/bin/bash
# Key-to-pixel latency and start-up of ranuvelo against the bare-Xlib baseline, measured in
# one Xvfb with the probes of ../shared/tools/keylat (or KEYLAT=folder), at the same window
# size and watching a region of the same size.
#
#   scripts/measure-latency.sh SCREEN_WIDTH SCREEN_HEIGHT [full]
#
# The window is the program's default for that screen, or the whole screen with "full"
# (F11). Prints a RESULT line for each probe: the baseline's, the position drill's (keys of
# the home row, right and wrong), the random drill's, a menu switch's (watching the header)
# and the start-up's.
set -euo pipefail
cd "$(dirname "$0")/.."
SW=${1:?screen width}
SH=${2:?screen height}
FULL=${3:-}
PROBES=${KEYLAT:-../shared/tools/keylat}
BIN=${RANUVELO_BINARY:-$PWD/build/ranuvelo}
[ -x "$BIN" ] || { echo "build the program first (make build)" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$WORK"' EXIT
for t in keylat mapwait baseline; do
  cc -O2 -o "$WORK/$t" "$PROBES/$t.c" -lXtst -lXext -lX11
done
DISP=:$((90 + RANDOM % 100))
Xvfb "$DISP" -screen 0 "${SW}x${SH}x24" -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=$DISP
sleep 1

echo "== start-up, default window (5 runs after one to warm up)"
for i in 0 1 2 3 4 5; do
  # An X server resets itself when its last client leaves, and the next client waits for
  # that (tens of ms under Xvfb); a desktop always has clients, so let it finish.
  sleep 1
  out=$(cd "$WORK" && "$WORK/mapwait" -S -K -- "$BIN" | grep RESULT || true)
  [ "$i" -eq 0 ] || echo "$out"
done

mkdir -p "$WORK/records"
(cd "$WORK/records" && RANUVELO_TRACE=1 "$BIN" 2>"$WORK/trace.txt") &
sleep 1.5
WIN=$(xdotool search --name RANUVELO | head -1)
xdotool windowfocus --sync "$WIN"
if [ "$FULL" = full ]; then
  xdotool key F11
  sleep 1
fi
read -r W H < <(xdotool getwindowgeometry "$WIN" | awk '/Geometry/ {split($2, a, "x"); print a[1], a[2]}')
PID=$(xdotool getwindowpid "$WIN")
echo "== window ${W}x${H}"

"$WORK/baseline" "$W" "$H" &
BASE=$!
sleep 0.5
echo "== baseline, whole window"
"$WORK/keylat" -p "$BASE" -k a,s -N 40 | grep -E "^RESULT"
HW=$((W * 2039 / 3840)); HH=$((H * 98 / 2160))
echo "== baseline, a ${HW}x${HH} region"
"$WORK/keylat" -p "$BASE" -k a,s -N 40 -r "20,20,$HW,$HH" | grep -E "^RESULT"
# The position drill's type and error counts, which every key changes, scaled from their
# 780x180 at 3840x2160 (the grab of a whole 4K window takes longer than a key).
CW=$((W * 780 / 3840)); CH=$((H * 180 / 2160)); CX=$((W - CW)); CY=$((H * 32 / 400))
echo "== baseline, a ${CW}x${CH} region"
"$WORK/keylat" -p "$BASE" -k a,s -N 40 -r "20,20,$CW,$CH" | grep -E "^RESULT"
kill "$BASE"
sleep 0.3

xdotool windowfocus --sync "$WIN"
xdotool key x 1 8
sleep 0.5
echo "== position drill, All Row, whole window"
"$WORK/keylat" -p "$PID" -T "asdfghjkl" -N 40 | grep -E "^RESULT"
echo "== position drill, the ${CW}x${CH} region of the counts"
"$WORK/keylat" -p "$PID" -T "asdfghjkl" -N 40 -r "$CX,$CY,$CW,$CH" | grep -E "^RESULT"
xdotool key Escape Escape Escape 2 8
sleep 0.5
echo "== random drill, All Row, whole window"
"$WORK/keylat" -p "$PID" -T "qwertyuiop" -N 30 | grep -E "^RESULT"
xdotool key Escape Escape Escape
sleep 0.5
# The header of the Random Practice menu against the main menu's: digit 2, then ESC.
X0=$(( (W - HW) / 2 ))
echo "== menu switch, a ${HW}x${HH} region of the header"
"$WORK/keylat" -p "$PID" -k 2,Escape -N 40 -r "$X0,0,$HW,$HH" | grep -E "^RESULT"
echo "== in process (RANUVELO_TRACE): dispatch to present, median and max"
# Events that drew a new screen spent time in "draw"; drill keys draw at once.
grep "trace: [a-z]" "$WORK/trace.txt" | grep -v start-up |
  awk '{t = $5 + $8 + $11; print ($8 > 0.01 ? "new-screen" : "drawn-over"), t}' | sort -k1,1 -k2,2n |
  awk '{a[$1] = a[$1] " " $2; n[$1]++}
       END {for (k in a) {split(substr(a[k], 2), v, " ");
            print k, "n=" n[k], "median_ms=" v[int((n[k] + 1) / 2)], "max_ms=" v[n[k]]}}'
xdotool key 5 2>/dev/null || true
