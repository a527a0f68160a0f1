# Processes, displays and Wine prefixes for the test scripts, sourced by
# each of them (the Windows end-to-end tests' lib.sh, the X11 tests'
# e2e_lib.sh, the scripts of the Win32, long and resource tiers, and
# scripts/with-display.sh and wine-run.sh). Every wait polls with a bound;
# a process is ended by its own id, never by name.

# is_running PID: the process exists and has not ended (a zombie has).
is_running() {
  local state
  # The state follows the command name, which is in parentheses and may
  # hold spaces.
  state="$(sed -E 's/^.*\) ([A-Za-z]).*$/\1/' "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds
# (status 0) or SECONDS have passed (status 1).
wait_until() {
  local limit="$1" deadline
  shift
  deadline=$(($(date +%s%N) + limit * 1000000000))
  while :; do
    if "$@"; then return 0; fi
    if [ "$(date +%s%N)" -ge "$deadline" ]; then return 1; fi
    sleep 0.1
  done
}

none_running() {
  local pid
  for pid in "$@"; do is_running "$pid" && return 1; done
  return 0
}

# stop_processes SECONDS PID...: asks each to end (SIGTERM), gives them
# SECONDS, then ends those still running (SIGKILL); reaps those that are
# children of this shell.
stop_processes() {
  local limit="$1" pid
  shift
  [ "$#" -gt 0 ] || return 0
  for pid in "$@"; do kill -TERM "$pid" 2>/dev/null || true; done
  wait_until "$limit" none_running "$@" || true
  for pid in "$@"; do
    if is_running "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
  done
  for pid in "$@"; do wait "$pid" 2>/dev/null || true; done
  return 0
}

# window_geometry ID: where the X window stands on the screen, its size
# and its map state, as X,Y,WIDTH,HEIGHT,MAPSTATE ("0,0,1024,768,IsViewable");
# fails when there is no such window.
window_geometry() {
  local info
  info="$(xwininfo -id "$1" 2>/dev/null)" || return 1
  awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
       /Width:/ {w = $2} /Height:/ {h = $2} /Map State:/ {m = $3}
       END {print x "," y "," w "," h "," m}' <<<"$info"
}

# wait_for_display FILE PID: a server started with -displayfd writes its
# display number and a line end to FILE once it takes connections; waits
# up to 30 s for the whole line (a busy machine may take that long to
# start a server), and fails at once when the server ends first.
display_line_written() { grep -q '^[0-9][0-9]*$' "$1" 2>/dev/null && [ -z "$(tail -c 1 "$1")" ]; }
wait_for_display() {
  local deadline=$(($(date +%s) + 30))
  until display_line_written "$1"; do
    is_running "$2" || return 1
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# takes_connections DISPLAY [COMMAND-PREFIX...]: a client can open DISPLAY
# (a client run through the prefix: as another user, say).
takes_connections() {
  local display="$1"
  shift
  "$@" xdpyinfo -display "$display" >/dev/null 2>&1
}

# start_xvfb WORK [XVFB-OPTIONS...]: a 24-bit display of its own, 1024 x 768
# unless XVFB_SCREEN says otherwise; sets DISPLAY and XVFB_PID. Run through
# the command in the array run_as when that is set (another user, say).
start_xvfb() {
  local work="$1"
  shift
  start_x_server "$work" Xvfb -screen 0 "${XVFB_SCREEN:-1024x768x24}" "$@" || return 1
  XVFB_PID="$X_SERVER_PID"
}

# start_x_server WORK PROGRAM [OPTIONS...]: an X server (Xvfb, Xephyr) on a
# display of its own; sets DISPLAY and X_SERVER_PID; its output goes to
# WORK/program.log. Run through the command in the array run_as when that
# is set.
#
# The server counts as started once a client opens the display it names,
# run as the server's user (that user's clients are the ones to come). It
# keeps running as it is when its last client goes (-noreset): a server
# that reset then would do so just after that first client, at the moment
# the test's own clients connect. Under load a server may name a display
# that then takes no connection (another server started at the same moment
# can take the number's socket); such a server is stopped and another
# started, at most three times, and the script says so on its standard
# error.
#
# A server run as root lets -displayfd pick a free display number. A
# server of another user cannot replace a /tmp/server-N.xkm that a root
# server left behind (the key map it compiles for display N goes there,
# and /tmp keeps others' files), and would fail to start on display N:
# such a server gets a number picked here instead, one with no server and
# no key map file, tried anew where another server takes it first.
start_x_server() {
  local work="$1" program="$2"
  shift 2
  local log="$work/${program,,}.log" prefix=()
  [ -n "${run_as+x}" ] && [ "${#run_as[@]}" -gt 0 ] && prefix=("${run_as[@]}")
  local candidates=("" "" "")
  if [ "${#prefix[@]}" -gt 0 ]; then
    local n
    candidates=()
    for n in $(seq $((100 + $$ % 400)) $((139 + $$ % 400))); do
      [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/server-$n.xkm" ] || candidates+=(":$n")
    done
  fi
  local display
  for display in "${candidates[@]}"; do
    : >"$work/display"
    # shellcheck disable=SC2086
    "${prefix[@]}" "$program" $display -displayfd 3 -nolisten tcp -noreset "$@" 3>"$work/display" >"$log" 2>&1 &
    X_SERVER_PID=$!
    if wait_for_display "$work/display" "$X_SERVER_PID"; then
      local named=":$(head -n1 "$work/display")"
      if wait_until 10 takes_connections "$named" "${prefix[@]}"; then
        export DISPLAY="$named"
        return 0
      fi
      echo "start_x_server: $program named display $named, which took no connection within 10 s;" \
        "starting another server" >&2
    fi
    stop_processes 3 "$X_SERVER_PID"
  done
  echo "$program did not start:" >&2
  cat "$log" >&2
  return 1
}

# make_wine_prefix LOG: makes the Wine prefix WINEPREFIX (wineboot -i,
# without the Mono and Gecko installers, whose dialogs would wait for a
# person) and waits for its server to finish; its output goes to LOG. The
# prefix counts as made once its registry (system.reg and user.reg) is
# there. Under load a first start may fail: it is tried again, at most
# three times, saying so on standard error; the last failure shows LOG.
make_wine_prefix() {
  local log="$1" attempt status
  for attempt in 1 2 3; do
    status=0
    WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all wineboot -i </dev/null >"$log" 2>&1 || status=$?
    wineserver -w >>"$log" 2>&1 || true
    if [ "$status" -eq 0 ] && [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/user.reg" ]; then
      return 0
    fi
    echo "make_wine_prefix: wineboot -i in $WINEPREFIX failed (status $status) on try $attempt of 3" >&2
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  done
  tail -n 40 "$log" >&2
  return 1
}
