#!/bin/bash
# Key-to-pixel latency and start-up of ranuvelo against the bare-Xlib baseline, measured in
# one Xvfb with the probes of ../shared/tools/keylat (or KEYLAT=folder), at the same window
# size and watching a region of the same size.
#
#   [START_USER=name] [WITHOUT=names] scripts/measure-latency.sh SCREEN_WIDTH SCREEN_HEIGHT [full]
#
# ONLY=startup measures the start-up alone, ONLY=keys all but the start-up.
# WITHOUT is passed to the program as RANUVELO_WITHOUT (docs/design.md names the pieces of
# speed work); comparing two runs, one with and one without, gives what a piece saves.
# The drills are typed with their right keys: the program is started with RANUVELO_SEED,
# and build/bench/drill_keys gives the keys that seed asks for, round by round.
#
# The window is the program's default for that screen, or the whole screen with "full"
# (F11). Each measure alternates the baseline and the program, ROUNDS times (6 unless set)
# with KEYS keys each (20), both windows open all along: the machine's speed drifts over
# minutes, by more than the difference measured, and a pair of runs taken one after the
# other mostly measures the drift. Prints, per measure, the pooled samples' median, p90
# and maximum for each side and the program's ratio to the baseline: start-up (the
# baseline mapped and filled as the floor), the position drill (keys of the home row,
# right and wrong; whole window and the counts' region), the random drill, a menu switch
# (watching the header), and the in-process times of the trace for drill keys and menu
# switches; with each measure, the CPU time each side took per key.
set -euo pipefail
cd "$(dirname "$0")/.."
SW=${1:?screen width}
SH=${2:?screen height}
FULL=${3:-}
ROUNDS=${ROUNDS:-6}
KEYS=${KEYS:-20}
PROBES=${KEYLAT:-../shared/tools/keylat}
BIN=${RANUVELO_BINARY:-$PWD/build/ranuvelo}
KEYSOF=${DRILL_KEYS:-$PWD/build/bench/drill_keys}
SEED=${SEED:-1234}
export RANUVELO_WITHOUT=${WITHOUT:-}
[ -x "$BIN" ] || { echo "build the program first (make build)" >&2; exit 1; }
[ -x "$KEYSOF" ] || { echo "build the tests first (make test, or its build step)" >&2; exit 1; }
scripts/install-deps.sh measure

WORK=$(mktemp -d)
# The program writes its records as it ends: wait for it before removing them.
trap 'kill $(jobs -p) 2>/dev/null; wait; rm -rf "$WORK"' EXIT
for t in keylat mapwait baseline; do
  cc -O2 -o "$WORK/$t" "$PROBES/$t.c" -lXtst -lXext -lX11
done
DISP=:$((90 + RANDOM % 100))
Xvfb "$DISP" -screen 0 "${SW}x${SH}x24" -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=$DISP
sleep 1
# An X server resets itself when its last client leaves, and the next client waits for that
# (tens of ms under Xvfb); a desktop always has clients, so one stays here.
xdotool sleep 100000 &

# summary NAME FILE [BASELINE-FILE]: the samples' median, p90 and max (and the ratios).
median() { sort -n "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
summary() {
  sort -n "$2" | awk -v name="$1" -v base="${3:+$(median "$3")}" '
    {v[NR] = $1}
    END {
      if (NR == 0) { printf "RESULT %-9s n=0\n", name; exit }
      med = v[int((NR + 1) / 2)]; p90 = v[int(NR * 0.9 + 0.999)]
      printf "RESULT %-9s n=%d med=%.2f p90=%.2f max=%.2f", name, NR, med, p90, v[NR]
      if (base != "") printf "  ratio=%.2f max/baseline=%.2f", med / base, v[NR] / base
      printf "\n"
    }'
}

# start_program: a new instance in a folder of no records, with the seed; WIN and PID.
PROG=
start_program() {
  if [ -n "$PROG" ]; then kill "$PROG" 2>/dev/null || true; wait "$PROG" 2>/dev/null || true; fi
  rm -rf "$WORK/records"
  mkdir -p "$WORK/records"
  (cd "$WORK/records" && RANUVELO_TRACE=1 RANUVELO_SEED=$SEED exec "$BIN" 2>>"$WORK/trace.txt") &
  PROG=$!
  WIN=
  for _ in $(seq 50); do
    WIN=$(xdotool search --pid "$PROG" --name RANUVELO 2>/dev/null | head -1 || true)
    [ -n "$WIN" ] && break
    sleep 0.1
  done
  sleep 0.5
  PID=$PROG
  xdotool windowfocus --sync "$WIN"
  if [ "$FULL" = full ]; then
    xdotool key F11
    sleep 1
  fi
}
start_program
size() { xdotool getwindowgeometry "$WIN" | awk '/Geometry/ {split($2, a, "x"); print a[1], a[2]}'; }
read -r W H < <(size)
# The start-up to the first painted frame, as mapwait -S sees it, the baseline's map and
# fill at the same size being the floor. One round of each first, to warm up.
if [ "${ONLY:-}" != keys ]; then
echo "== start-up, default window (${W}x${H})"
: >"$WORK/start.base"
: >"$WORK/start.prog"
mkdir -p "$WORK/start"
# libX11 keeps no compose cache for root, which costs root some ms at every start: as root,
# START_USER=name measures the start-up as that user.
as=()
if [ -n "${START_USER:-}" ] && [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$WORK"
  chown "$START_USER" "$WORK/start"
  as=(runuser -u "$START_USER" --)
fi
# STARTUP_VARIANTS="name:without[:binary] ...": more sides (gtypist: GNU Typist in xterm), each the program without those
# pieces (or another build of it), taken in turn with the others in every round.
sides=(base prog)
declare -A without=([prog]=$RANUVELO_WITHOUT) binary=([prog]=$BIN)
for v in ${STARTUP_VARIANTS:-}; do
  IFS=: read -r name off other <<<"$v"
  sides+=("$name")
  without[$name]=$off
  binary[$name]=${other:-$BIN}
  : >"$WORK/start.$name"
done
for i in $(seq 0 "$ROUNDS"); do
  for side in "${sides[@]}"; do
    sleep 0.5
    if [ "$side" = base ]; then
      cmd=("$WORK/baseline" "$W" "$H")
    elif [ "$side" = gtypist ]; then
      # GNU Typist in xterm, as a user starts it, for comparison.
      cmd=(xterm -e gtypist)
    else
      cmd=(env "RANUVELO_WITHOUT=${without[$side]}" "${binary[$side]}" --dir "$WORK/start")
    fi
    ms=$(cd "$WORK" && "${as[@]}" "$WORK/mapwait" -S -K -- "${cmd[@]}" | grep -o "paint_ms=[0-9.]*" | cut -d= -f2 || true)
    [ "$i" -eq 0 ] || [ -z "$ms" ] || echo "$ms" >>"$WORK/start.$side"
  done
done
summary baseline "$WORK/start.base"
summary ranuvelo "$WORK/start.prog" "$WORK/start.base"
for side in "${sides[@]:2}"; do
  summary "$side" "$WORK/start.$side" "$WORK/start.base"
done
fi
[ "${ONLY:-}" != startup ] || exit 0

read -r W H < <(size)
echo "== window ${W}x${H}, $ROUNDS rounds of $KEYS keys on each side"
"$WORK/baseline" "$W" "$H" &
BASE=$!
sleep 0.5

# The position drill's type and error counts, which every key changes, scaled from their
# 780x180 at 3840x2160 (the grab of a whole 4K window takes longer than a key), and the
# header of the Random Practice menu against the main menu's.
CW=$((W * 780 / 3840)); CH=$((H * 180 / 2160)); CX=$((W - CW)); CY=$((H * 32 / 400))
HW=$((W * 2039 / 3840)); HH=$((H * 98 / 2160)); HX=$(((W - HW) / 2))

# The CPU time a process has had, in ns. The probe, the server and the program mostly share
# one CPU (the server's replies wake each where the server runs), so every microsecond the
# program spends on a key comes on top of the probe's grabs.
cputime() { awk '{print $1}' "/proc/$1/schedstat" 2>/dev/null || echo 0; }

# probe FILE PID KEYLAT-ARGS...: one keylat run of KEYS keys to PID; its latencies are added
# to FILE, the CPU time PID took per key (press and release, in microseconds) to FILE.cpu,
# its misses to the count in $WORK/misses.
probe() {
  local file=$1 pid=$2 before
  shift 2
  before=$(cputime "$pid")
  "$WORK/keylat" -p "$pid" "$@" -N "$KEYS" -v -o "$WORK/run.csv" >/dev/null 2>&1 || true
  echo $((($(cputime "$pid") - before) / KEYS / 1000)) >>"$file.cpu"
  tail -n +2 "$WORK/run.csv" | awk -F, '$7 == 0 {print $3}' >>"$file"
  tail -n +2 "$WORK/run.csv" | awk -F, '$7 != 0 {print}' >>"$WORK/misses"
}

# rounds NAME KEYS-ARGS PROGRAM-REGION BASELINE-REGION [START-KEYS [TEXTS]]: alternating
# runs, samples pooled; START-KEYS, sent before each of the program's runs, start its screen
# anew; with TEXTS (a file of a line per round), each round types its line.
rounds() {
  local name=$1 keys=$2 region=$3 baseRegion=$4 start=${5:-} texts=${6:-} round=0
  : >"$WORK/$name.base"
  : >"$WORK/$name.prog"
  : >"$WORK/$name.base.cpu"
  : >"$WORK/$name.prog.cpu"
  : >"$WORK/misses"
  for _ in $(seq "$ROUNDS"); do
    # shellcheck disable=SC2086
    probe "$WORK/$name.base" "$BASE" -k a,s $baseRegion
    xdotool windowfocus --sync "$WIN"
    if [ -n "$start" ]; then
      # shellcheck disable=SC2086
      xdotool key $start
      sleep 0.3
    fi
    if [ -n "$texts" ] && [ "$round" -gt 0 ]; then
      xdotool key Escape Return
      sleep 0.3
    fi
    round=$((round + 1))
    if [ -n "$texts" ]; then
      # shellcheck disable=SC2086
      probe "$WORK/$name.prog" "$PID" -T "$(sed -n "${round}p" "$texts")" $region
    else
      # shellcheck disable=SC2086
      probe "$WORK/$name.prog" "$PID" $keys $region
    fi
  done
  local misses
  misses=$(wc -l <"$WORK/misses")
  [ "$misses" -eq 0 ] || echo "$misses keys missed (no change within 500 ms), left out"
  summary baseline "$WORK/$name.base"
  summary ranuvelo "$WORK/$name.prog" "$WORK/$name.base"
  echo "RESULT cpu/key   baseline $(median "$WORK/$name.base.cpu") us, ranuvelo $(median "$WORK/$name.prog.cpu") us (median of the rounds)"
}

# The menus first, from the main menu: a drill's ESC ends it, and the random drill's time
# limit may have ended it already, so the screen it leaves for depends on the timing. An
# even number of warm-up keys brings each run back to the main menu.
xdotool windowfocus --sync "$WIN"
xdotool key x
sleep 0.5
echo "== menu switch (digit 2, then ESC), a ${HW}x${HH} region of the header"
rounds menu "-k 2,Escape -W 2" "-r $HX,0,$HW,$HH" "-r 20,20,$HW,$HH"
# Each drill in a new instance, typed with its right keys: a round is a run, and ESC and
# Enter start the next (a run of the random drill must not meet its time limit).
drill() {
  local name=$1 submenu=$2 region=$3 baseRegion=$4
  start_program
  # keylat's three warm-up keys come first in each round.
  "$KEYSOF" "$SEED" "$submenu" 8 "$ROUNDS" $((KEYS + 3)) >"$WORK/$name.keys"
  xdotool key x "$submenu" 8
  sleep 0.5
  rounds "$name" "" "$region" "$baseRegion" "" "$WORK/$name.keys"
  # What the key statistics counted: the keys struck were the ones asked for.
  xdotool key Escape
  sleep 0.5
  "$BIN" --export=keys --dir "$WORK/records" 2>/dev/null |
    awk -F, '$1 == "key" {s += $4; e += $5} END {printf "RESULT keys struck %d, wrong %d\n", s, e}'
}
echo "== position drill, All Row, whole window (the right keys)"
drill position 1 "" ""
echo "== position drill, the ${CW}x${CH} region of the counts (the right keys)"
drill counts 1 "-r $CX,$CY,$CW,$CH" "-r 20,20,$CW,$CH"
echo "== random drill, All Row, whole window (the right keys)"
drill random 2 "" ""
# In process, with keys from xdotool and no probe grabbing the screen meanwhile: the
# trace's dispatch + draw + present of each event between two of its lines.
lines() { wc -l <"$WORK/trace.txt"; }
traced() {
  sed -n "$(($2 + 1)),$3p" "$WORK/trace.txt" | grep "trace: [a-z]" |
    awk '{print $5 + $8 + $11}' | sort -n |
    awk -v name="$1" '{v[NR] = $1}
      END {printf "RESULT %-12s n=%d med=%.3f max=%.3f (ms, in process)\n", name, NR, v[int((NR + 1) / 2)], v[NR]}'
}
echo "== in process (RANUVELO_TRACE), keys by xdotool: dispatch to present"
TO_MAIN="Escape Escape Escape Escape"
start_program
xdotool key x 1 8
sleep 0.5
from=$(lines)
xdotool type --delay 150 "$("$KEYSOF" "$SEED" 1 8 1 36)"
sleep 0.3
traced position "$from" "$(lines)"
# shellcheck disable=SC2086
xdotool key $TO_MAIN
sleep 0.5
from=$(lines)
for _ in $(seq 20); do
  xdotool key 2
  sleep 0.15
  xdotool key Escape
  sleep 0.15
done
traced menu "$from" "$(lines)"
xdotool key 5 2>/dev/null || true
