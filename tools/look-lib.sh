# shellcheck shell=bash
# Shared by the scripts that start Quorvane on a virtual display (sourced, not run).
#
# A check:        qv_begin NAME "$@" (runs the rest of the script on a display of its own, with a window
#                 manager), qv_settings, qv_start, qv_check "what holds" 'CONDITION' ..., qv_end.
# Writing a day:  qv_period; qv_items_begin; qv_task ...; qv_meeting ...; qv_items_end  (to stdout)
# On the display: qv_win, qv_geo, qv_click, qv_menu, qv_drag_to, qv_shot, qv_crop  (need xdotool, x11-utils)
#
# Nothing waits for a guessed time: each step waits for what it needs (a window up or gone, a file written,
# a picture changed, a program ended) for up to $QV_WAIT seconds, which is generous for a loaded machine.
QV_WAIT=${QV_WAIT:-60}

# The period in play now, by the default start times (11:00, 14:00, 18:00).
qv_period() {
  local hour
  hour=$(date +%-H)
  if ((hour < 11)); then echo 1; elif ((hour < 14)); then echo 2; elif ((hour < 18)); then echo 3; else echo 4; fi
}

qv_items_begin() {
  printf '<root>\r\n'
  printf '<item><id>0</id><now/><date/><title/><period/><estimate/><status/><done/><donedate/><doneperiod/><donetime/><note/><points/><penaltypoints/><type>Task</type><obj1/><timeleft/><obj3/><meetingtime/><chairm/><timingbonus/><project/></item>\r\n'
  printf '<item><id>0</id><now/><date/><title/><period/><estimate/><status/><done/><donedate/><doneperiod/><donetime/><note/><points/><penaltypoints/><type>Meeting</type><obj1/><obj2/><obj3/><meetingtime/><chairm/><timingbonus/><project/></item>\r\n'
}

qv_items_end() { printf '</root>\r\n'; }

# qv_task ID TITLE PERIOD [ESTIMATE [STATUS [DATE yyyymmdd [PROJECT [REPEAT [NOTE]]]]]]; the status "done"
# finishes it.
qv_task() {
  local finished=false
  [ "${5:-}" = done ] && finished=true
  printf '<item><id>%s</id><now>%s 08:00:00</now><date>%s</date><title>%s</title><period>%s</period><estimate>%s</estimate><status>%s</status><done>%s</done><donedate>NotDone</donedate><doneperiod/><donetime/><note>%s</note><points>0</points><penaltypoints/><type>Task</type><obj1/><timeleft/><obj3>%s</obj3><meetingtime/><chairm/><timingbonus>0</timingbonus><project>%s</project></item>\r\n' \
    "$1" "$(date +%Y-%m-%d)" "${6:-$(date +%Y%m%d)}" "$2" "$3" "${4:-30}" "${5:-}" "$finished" "${9:-}" "${8:-}" "${7:-0}"
}

# qv_meeting ID TITLE HH:MM [OBJECTIVE [DATE yyyymmdd [PROJECT [DONE]]]]
qv_meeting() {
  printf '<item><id>%s</id><now>%s 08:00:00</now><date>%s</date><title>%s</title><period/><estimate>60</estimate><status/><done>%s</done><donedate>NotDone</donedate><doneperiod/><donetime/><note/><points>0</points><penaltypoints/><type>Meeting</type><obj1>%s</obj1><obj2/><obj3/><meetingtime>%s</meetingtime><chairm/><timingbonus>0</timingbonus><project>%s</project></item>\r\n' \
    "$1" "$(date +%Y-%m-%d)" "${5:-$(date +%Y%m%d)}" "$2" "${7:-false}" "${4:-}" "$3" "${6:-0}"
}

# qv_status PERIOD RUNNING_ID SCORE [MINUTES_LEFT]: the saved state of today's game, the period running; a
# running task goes on with the minutes left, or those of its estimate.
qv_status() {
  printf '"1.0",#%s#,%s,#TRUE#,25,#TRUE#,#FALSE#,20,%s,%s,%s\r\n' "$(date +%Y-%m-%d)" "$1" "$2" "${4:-0}" "$3"
}

# qv_projects (ID TITLE BODY)...: a projects file.
qv_projects() {
  printf '<root>\r\n<project>\r\n<id>0</id><date/><title/><body/><status/>\r\n</project>\r\n'
  while [ $# -ge 3 ]; do
    printf '<project>\r\n<id>%s</id><date>%s</date><title>%s</title><body>%s</body><status/>\r\n</project>\r\n' \
      "$1" "$(date +%Y-%m-%d)" "$2" "$3"
    shift 3
  done
  printf '</root>\r\n'
}

# qv_settings DIR [LINE...]: a settings file DIR/Quorvane.ini whose data lie in DIR/data/, with the given
# lines of its [General] part after that; no tour is due unless a line says FirstTime.
qv_settings() {
  local dir=$1
  shift
  mkdir -p "$dir/data"
  {
    printf '[General]\nDataDirectory=%s/data/\n' "$dir"
    [[ " $* " == *" FirstTime="* ]] || echo FirstTime=false
    [ $# -eq 0 ] || printf '%s\n' "$@"
  } >"$dir/Quorvane.ini"
}

# ---- Running a check on a display of its own.

# qv_begin NAME [OUT_DIR [BUILD_DIR]]: in the script NAME, checks the tools, builds the programs when they
# are not there, and runs the script again on a virtual display of its own (xvfb-run -a: other programs may
# use displays at the same time) with openbox up. There it sets QV_ROOT, QV_OUT (the screenshots and the
# programs' output), QV_BUILD and QV_TMP (removed at the end, with every program started ended).
qv_begin() {
  QV_NAME=$1
  shift
  QV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  QV_OUT=$(realpath -m "${1:-$QV_ROOT/build/$QV_NAME}")
  QV_BUILD=$(realpath -m "${2:-$QV_ROOT/build}")
  if [ "${QV_ON_DISPLAY:-}" != "$QV_NAME" ]; then
    local tool
    for tool in xvfb-run xauth openbox xdotool xwininfo xprop import convert ${QV_TOOLS:-}; do
      command -v "$tool" >/dev/null || { echo "$QV_NAME: $tool is missing (tools/deps --display)" >&2; exit 2; }
    done
    [ -x "$QV_BUILD/bin/Quorvane" ] || "$QV_ROOT/tools/build" "$QV_BUILD" -DQV_TESTS=ON --programs
    mkdir -p "$QV_OUT"
    : >"$QV_OUT/$QV_NAME.log"
    # -a takes the first free display from the number given; a number of its own keeps it from racing
    # another check started at the same moment for the same one.
    QV_ON_DISPLAY=$QV_NAME exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
      bash "$0" "$QV_OUT" "$QV_BUILD"
  fi
  # On the display: each step says whether it held, so one that did not does not end the check.
  set +e
  QV_TMP=$(mktemp -d)
  QV_PIDS=() QV_PASSED=0 QV_FAILED=0
  trap qv_cleanup EXIT
  # Nothing of the user's is read or written.
  export HOME=$QV_TMP/home XDG_DATA_HOME=$QV_TMP/home/.local/share XDG_CONFIG_HOME=$QV_TMP/home/.config
  export XDG_CACHE_HOME=$QV_TMP/home/.cache
  mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
  openbox >/dev/null 2>&1 &
  QV_WM=$!
  qv_wait 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    { echo "$QV_NAME: the window manager did not come up" >&2; exit 3; }
}

# Ends every program the check started (politely first, as a desktop's logout would), then the window
# manager, and removes the temporary folder.
qv_cleanup() {
  local p
  for p in "${QV_PIDS[@]}"; do kill -TERM "$p" 2>/dev/null; done
  for p in "${QV_PIDS[@]}"; do
    qv_wait -t 20 "qv_ended $p" || kill -KILL "$p" 2>/dev/null
  done
  kill "$QV_WM" 2>/dev/null
  rm -rf "$QV_TMP"
}

# qv_wait [-t SECONDS] CONDITION: waits until the shell command CONDITION holds, for up to $QV_WAIT seconds.
qv_wait() {
  local limit=$QV_WAIT
  [ "$1" = -t ] && { limit=$2; shift 2; }
  local end=$((SECONDS + limit))
  while ! eval "$1"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# qv_holds SECONDS CONDITION: whether CONDITION holds all the while (what must not happen, watched for).
qv_holds() {
  local end=$((SECONDS + $1))
  while ((SECONDS < end)); do
    eval "$2" || return 1
    sleep 0.1
  done
}

# qv_check WHAT CONDITION [SECONDS]: waits for CONDITION and says whether it came ("ok ..." or "FAILED ...").
qv_check() {
  qv_wait -t "${3:-$QV_WAIT}" "$2"
  qv_say "$1" $?
}

# qv_check_holds WHAT SECONDS CONDITION: says whether CONDITION held all the while.
qv_check_holds() {
  qv_holds "$2" "$3"
  qv_say "$1" $?
}

# qv_say WHAT STATUS: one line for a check that held (status 0) or did not, counted.
qv_say() {
  if [ "$2" -eq 0 ]; then
    echo "ok     $1"
    QV_PASSED=$((QV_PASSED + 1))
  else
    echo "FAILED $1"
    QV_FAILED=$((QV_FAILED + 1))
  fi
}

# qv_need WHAT CONDITION: as qv_check, but the check ends here when it does not come (what follows needs it).
qv_need() {
  local failed=$QV_FAILED
  qv_check "$@"
  ((QV_FAILED == failed)) || qv_end
}

# The count, and the exit status: 0 when every check held.
qv_end() {
  echo "screenshots in $QV_OUT (after $SECONDS s)"
  echo "$QV_NAME: $QV_PASSED passed, $QV_FAILED failed"
  exit $((QV_FAILED > 0))
}

# ---- Programs and windows.

# qv_start SETTINGS_FILE [COMMAND...]: starts Quorvane (or the command) with that settings file; QV_PID is
# its process. Quorvane's orbin is then waited for, as QV_ORBIN.
qv_start() {
  local ini=$1
  shift
  [ $# -gt 0 ] || set -- "$QV_BUILD/bin/Quorvane"
  QUORVANE_SETTINGS_FILE=$ini "$@" >>"$QV_OUT/$QV_NAME.log" 2>&1 &
  QV_PID=$!
  QV_PIDS+=("$QV_PID")
  QV_ORBIN=""
  [ "$1" = "$QV_BUILD/bin/Quorvane" ] || return 0
  QV_ORBIN=$(qv_win '^Quorvane$')
}

# The process ids of the programs at PATH started with the settings file INI (by Quorvane, say).
qv_started() {
  local p
  for p in $(pgrep -f "^$1"); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "QUORVANE_SETTINGS_FILE=$2" && echo "$p"
  done
}

# qv_ended PID: whether the program has ended (and, a child of this shell, been reaped).
qv_ended() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" 2>/dev/null)" = Z ]; }

# The windows in sight that the window manager looks after (no menus, no tray icons), oldest first; of the
# process PID only, when one is given.
qv_windows() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep '#' | sed 's/.*#//; s/,/ /g'); do
    [ -z "${1:-}" ] || [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed 's/.* = //')" = "$1" ] || continue
    qv_shown "$w" && echo $((w))
  done
}

# qv_named PATTERN [PID]: the newest window in sight whose title matches (grep -E), now.
qv_named() {
  local w
  for w in $(qv_windows "${2-${QV_PID:-${XSHOT_PID:-}}}" | tac); do
    xdotool getwindowname "$w" 2>/dev/null | grep -Eq -- "$1" && { echo "$w"; return 0; }
  done
  return 1
}

# qv_win PATTERN [PID]: the newest window in sight of the program ($QV_PID) whose title matches; waits for it.
qv_win() {
  local pattern=$1 pid=${2-${QV_PID:-${XSHOT_PID:-}}} w=""
  qv_wait 'w=$(qv_named "$pattern" "$pid")' || { echo "no window named $pattern" >&2; return 1; }
  echo "$w"
}

# (No window, as when one did not come: no answer, rather than xwininfo waiting for a click.)
qv_shown() { [ -n "$1" ] && xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# Left, top, width and height of a window's inside, in screen pixels.
qv_geo() {
  [ -n "$1" ] || return 1
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}'
}

# qv_in_sight WINDOW: mapped, wholly on the screen, and no managed window stacked above it covers any of it
# (frames and title bars counted).
qv_in_sight() {
  qv_shown "$1" || return 1
  local x y w h sw sh o ox oy ow oh l r t b above=0
  read -r x y w h < <(qv_geo "$1")
  read -r sw sh < <(xwininfo -root | awk '/Width/{w=$2} /Height/{h=$2} END{print w, h}')
  ((x >= 0 && y >= 0 && x + w <= sw && y + h <= sh)) || return 1
  for o in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g'); do
    if ((above)) && qv_shown "$o"; then
      read -r ox oy ow oh < <(qv_geo "$o")
      read -r l r t b < <(xprop -id "$o" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
      ((ox - ${l:-0} < x + w && x < ox + ow + ${r:-0} && oy - ${t:-0} < y + h && y < oy + oh + ${b:-0})) && return 1
    fi
    ((o == $1)) && above=1
  done
  ((above))
}

# A fingerprint of what a window shows now (to wait for a change).
qv_look() { import -window "$1" rgb:- 2>/dev/null | md5sum; }

# qv_settled WINDOW...: waits until the windows show the same picture twice running.
qv_settled() {
  local wins=("$@") before="" now w
  qv_wait 'now=$(for w in "${wins[@]}"; do qv_look "$w"; done); [ "$now" = "$before" ] || { before=$now; false; }'
}

# qv_focus WINDOW: gives a window the focus and waits until it has it (what is typed next goes there).
qv_focus() {
  xdotool windowactivate "$1" 2>/dev/null
  qv_wait "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $1 ]"
}

# qv_point WINDOW LEFT TOP: the screen pixel of a place given in twips from a window's inside's top-left
# corner (15 twips a pixel).
qv_point() {
  local x y w h
  read -r x y w h < <(qv_geo "$1")
  echo $((x + $2 / 15)) $((y + $3 / 15))
}

# qv_click WINDOW LEFT TOP [BUTTON]: clicks a window at a place given in twips (the pointer goes there
# first, as a hand does).
qv_click() {
  # shellcheck disable=SC2046
  xdotool mousemove $(qv_point "$1" "$2" "$3") click "${4:-1}"
}

# The popup menus of the program ($QV_PID) in sight: windows the window manager does not look after that are
# no tooltips.
qv_popups() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$QV_PID" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
      ! xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && echo "$w"
  done
}

# qv_menu X Y BUTTON KEY...: opens a popup menu of the program with a click on that screen pixel, waits until
# it is drawn (and so takes the keys) and presses the keys (a menu entry's letter, say).
qv_menu() {
  local before menu=""
  before=$(qv_popups | sort)
  xdotool mousemove "$1" "$2" click "$3"
  shift 3
  qv_wait 'menu=$(comm -13 <(echo "$before") <(qv_popups | sort) | head -n1); [ -n "$menu" ]' ||
    { echo "no menu came up" >&2; return 1; }
  qv_settled "$menu"
  xdotool key "$@"
}

# Moves a window so that its inside's top-left corner lands on the given screen pixel.
qv_drag_to() {
  xdotool windowmove --sync "$1" "$2" "$3"
}

# qv_shot NAME [WINDOW...]: a screenshot into $QV_OUT/NAME.png, of the screen or of the windows and their
# frames.
qv_shot() {
  local name=$1
  shift
  if [ $# -eq 0 ]; then
    import -window root "$QV_OUT/$name.png"
  else
    QV_CROP=$QV_TMP/crop qv_crop "$@"
    import -window root -crop "$(cat "$QV_TMP/crop")" +repage "$QV_OUT/$name.png"
  fi
}

# Writes the rectangle round the given windows, their frames and a margin, as WxH+X+Y to $QV_CROP, once
# what they show has settled.
qv_crop() {
  local x0=100000 y0=100000 x1=0 y1=0 win x y w h l r t b
  qv_settled "$@"
  for win in "$@"; do
    read -r x y w h < <(qv_geo "$win")
    read -r l r t b < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    ((x - ${l:-0} < x0)) && x0=$((x - ${l:-0}))
    ((y - ${t:-0} < y0)) && y0=$((y - ${t:-0}))
    ((x + w + ${r:-0} > x1)) && x1=$((x + w + ${r:-0}))
    ((y + h + ${b:-0} > y1)) && y1=$((y + h + ${b:-0}))
  done
  x0=$((x0 > 8 ? x0 - 8 : 0)) y0=$((y0 > 8 ? y0 - 8 : 0))
  echo "$((x1 + 8 - x0))x$((y1 + 8 - y0))+$x0+$y0" >"$QV_CROP"
}
