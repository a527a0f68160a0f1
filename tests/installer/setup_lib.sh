#!/usr/bin/env bash
# What the tests of the setup program share, sourced by them with their
# options: the options, a fresh Wine prefix of one architecture (see
# scripts/with-display.sh), Windows programs and the registry, running the
# setup and the uninstaller to their end, snapshots of the prefix, and the
# checks of an installed and an uninstalled saver.
#
#   source setup_lib.sh --arch win32|win64 --setup SETUP.exe --fileinfo FILEINFO.exe
#                       --setupdriver SETUPDRIVER.exe --dialogtool DIALOGTOOL.exe
#                       --wine RUNNER --scr BUILT-SAVER --clockshot DECODER
#                       --previewhost HOST [--settings NAME] [--artifacts DIR]
#
# BUILT-SAVER is the saver the setup must install for ARCH. SETUP_TEST_NAME
# names the test in its messages (installer-ARCH unless set).
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

ARCH="" SETUP="" FILEINFO="" SETUPDRIVER="" DIALOGTOOL=""
e2e_options=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    --arch) ARCH="$2" ;;
    --setup) SETUP="$2" ;;
    --fileinfo) FILEINFO="$2" ;;
    --setupdriver) SETUPDRIVER="$2" ;;
    --dialogtool) DIALOGTOOL="$2" ;;
    *) e2e_options+=("$1" "$2") ;;
  esac
  shift 2
done
case "$ARCH" in
  win32 | win64) ;;
  *) echo "${SETUP_TEST_NAME:-setup}: --arch must be win32 or win64" >&2; exit 2 ;;
esac
if [ ! -f "$SETUP" ]; then
  echo "${SETUP_TEST_NAME:-setup}: no setup program at $SETUP: scripts/build.sh win32 win64 makes it" >&2
  exit 2
fi
e2e_init "${SETUP_TEST_NAME:-installer-$ARCH}" "${e2e_options[@]}"
SETUP="$(realpath "$SETUP")" FILEINFO="$(realpath "$FILEINFO")"
SETUPDRIVER="$(realpath "$SETUPDRIVER")" DIALOGTOOL="$(realpath "$DIALOGTOOL")"
BUILT_SCR="$E2E_SCR"
# The version every artefact states, and a line of the licence that the
# setup shows on its licence page.
SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
VERSION="$(cat "$SOURCE_DIR/VERSION")"
LICENCE_TEXT="$(grep -m1 '^Permission is hereby granted' "$SOURCE_DIR/LICENSE")"
[ -n "$VERSION" ] && [ -n "$LICENCE_TEXT" ] || fail "no VERSION, or no licence, in $SOURCE_DIR"
: "${WINEPREFIX:?the prefix is the one scripts/with-display.sh made}"
drive_c="$WINEPREFIX/drive_c"
export WINEDEBUG="${WINEDEBUG:--all}"

# What the setup must do in this prefix. Windows starts the current saver
# from a program of the system's own architecture, which sees the real
# system folder: on 64-bit Windows that is the 64-bit loader.
SYSDIR='C:\windows\system32'
SYSDIR_UNIX="$drive_c/windows/system32"
INSTALLED="$SYSDIR\\Vexo32.scr"
DESKTOP='HKCU\Control Panel\Desktop'
UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexo32'
USER_SETTINGS='HKCU\Control Panel\Screen Saver.Vexo'
MACHINE_SETTINGS='HKLM\SOFTWARE\Omba\Vexo32'
if [ "$ARCH" = win64 ]; then
  VIEW=/reg:64 OTHER_VIEW=/reg:32
  NATIVE_WINE=/usr/lib/wine/wine64
  [ -x "$NATIVE_WINE" ] || fail "no 64-bit Wine loader at $NATIVE_WINE"
  [ -d "$drive_c/windows/syswow64" ] || fail "the prefix is not a 64-bit one (no syswow64)"
else
  VIEW="" OTHER_VIEW=""
  NATIVE_WINE="$E2E_WINE"
  [ ! -d "$drive_c/windows/syswow64" ] || fail "the prefix is not a 32-bit one (it has syswow64)"
fi

# --- Windows programs and the registry ----------------------------------------------

# win NAME ARGS...: runs a Windows program in the work directory, its output
# in NAME.out (never a pipe: see lib.sh); its exit status.
win() {
  local name="$1"
  shift
  (cd "$E2E_WORK" && "$E2E_WINE" "$@" >"$name.out" 2>&1)
}
out() { tr -d '\r' <"$E2E_WORK/$1.out"; }

# reg_value KEY NAME [VIEW]: prints the data of a registry value; status 1
# when there is no such value.
reg_value() {
  win reg reg query "$1" /v "$2" ${3:-} || return 1
  out reg | awk -v name="$2" '
    BEGIN { name = tolower(name) }
    { line = $0; sub(/^    /, "", line); i = index(line, "    ") }
    i > 0 && tolower(substr(line, 1, i - 1)) == name {
      rest = substr(line, i + 4); j = index(rest, "    ")
      print (j > 0 ? substr(rest, j + 4) : ""); found = 1; exit
    }
    END { exit !found }'
}
reg_key_exists() { win reg reg query "$1" ${2:-}; }

# expect_value KEY NAME WANT [VIEW]
expect_value() {
  local got
  got="$(reg_value "$1" "$2" "${4:-}")" || fail "$1 has no value $2"
  [ "$got" = "$3" ] || fail "$1 $2 is '$got', not '$3'"
}
expect_no_value() {
  local got
  if got="$(reg_value "$1" "$2" "${3:-}")"; then fail "$1 still has $2 ('$got')"; fi
}
expect_no_key() {
  if reg_key_exists "$1" "${2:-}"; then fail "the key $1 ${2:-} is still there"; fi
}

# fileinfo WHAT FILE: what Windows reads from the file (see fileinfo.cpp).
fileinfo() {
  win fileinfo "$FILEINFO" "$@" || fail "fileinfo $*: $(out fileinfo)"
  out fileinfo
}
# version_field FIELD BLOCK: one field of a version block that fileinfo
# version printed.
version_field() { sed -n "s/^$1=//p" <<<"$2"; }

# run_to_end LIMIT NAME PROGRAM ARGS...: runs a Windows program and waits,
# at most LIMIT seconds, for it and for what it started (an uninstaller runs
# on from a copy of itself in the temporary folder); its exit status in
# RUN_STATUS. What it started is any Windows program of ours, or a Wine
# loader yet to take a program's name, but Wine's own server and services
# and the saver (which the setup's last page may leave open), whatever its
# name: the uninstaller's copy is not waited for by its name, which changes
# between versions of NSIS.
WINE_SERVICES='^([^ ]*/wineserver[0-9]*|[a-z]:\\windows\\system32\\(services|winedevice|plugplay|explorer|svchost|rpcss|conhost)[.]exe|[a-z]:\\[^ ]*[.]scr)( |$)'
windows_programs() {
  local pid
  for pid in $(our_pids '^([a-z]:\\|[^ ]*/wine)'); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qiE "$WINE_SERVICES" || echo "$pid"
  done
}
nsis_ended() { ! is_running "$RUN_PID" && [ -z "$(windows_programs)" ]; }
run_to_end() {
  local limit="$1" name="$2"
  shift 2
  (cd "$E2E_WORK" && exec "$E2E_WINE" "$@" >"$name.out" 2>&1) &
  RUN_PID=$!
  finish_run "$limit" "$name"
}
# finish_run LIMIT NAME: waits, at most LIMIT seconds, for the program
# started as NAME (in RUN_PID) and for what it started; its exit status in
# RUN_STATUS. A screenshot of the display and a failure when it hangs.
finish_run() {
  local limit="$1" name="$2"
  if ! wait_until "$limit" nsis_ended; then
    shoot "$name-hangs"
    keep_shot "$name-hangs"
    fail "$name: still running after $limit s: $(our_pids .)"
  fi
  RUN_STATUS=0
  wait "$RUN_PID" || RUN_STATUS=$?
}

# --- snapshots of the prefix -----------------------------------------------------------

# What Wine itself changes whenever a program first draws in a session, and
# so is left out of every comparison: its graphics driver registers the
# display adapter anew, under a new GUID in Control\Video and with the time
# of that in DriverDateData. And its own store of the system parameters that
# programs set for the session only, a volatile key that is gone at Wine's
# next start (Software\Wine\Temporary System Parameters).
#
# And what an uninstaller leaves until Windows starts again: it removes its
# own file by running from a copy of itself in the user's temporary folder,
# which it cannot delete while it runs; it asks Windows to delete the copy
# and its folder at the next start (PendingFileRenameOperations). The
# temporary folder is left out, and so is that request where it names
# nothing but such a copy (pending_renames_are_nsis_copies).
TAB=$'\t'
IGNORED_KEYS='^(HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Video\\\{|HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters(\\|'"$TAB"'|$))'
IGNORED_VALUES='^HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Class\\[^'"$TAB"']*'"$TAB"'"DriverDateData"='
IGNORED_FILES='^file users/[^/]+/(AppData/Local/)?Temp(/| )'
PENDING_RENAMES='^HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Session Manager'"$TAB"'"PendingFileRenameOperations"=hex\(7\):'
NSIS_COPY='^\\\?\?\\C:\\users\\[^\\]+\\Temp\\~nsu[^\\]*\.tmp(\\[^\\]+)?$'

# pending_renames_are_nsis_copies RECORD: the request (a list of pairs of
# paths, REG_MULTI_SZ) only deletes (renames to nothing) uninstaller copies.
pending_renames_are_nsis_copies() {
  local hex="${1#*hex(7):}" names=() i
  mapfile -t names < <(printf '%b' "$(sed 's/^/\\x/; s/,/\\x/g' <<<"$hex")" | iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n')
  # The list ends with an empty string, after the pairs.
  [ "${#names[@]}" -ge 3 ] && [ $(( ${#names[@]} % 2 )) -eq 1 ] || return 1
  for ((i = 0; i + 1 < ${#names[@]}; i += 2)); do
    grep -qE "$NSIS_COPY" <<<"${names[i]}" && [ -z "${names[i + 1]}" ] || return 1
  done
}

# registry_records FILE.reg: one line a key ("KEY") and a value
# ("KEY<tab>"NAME"=DATA"), continuation lines joined.
registry_records() {
  iconv -f UTF-16 -t UTF-8 "$1" | tr -d '\r' | awk '
    NR == 1 && /^Windows Registry Editor/ { next }
    { if (pending != "") { s = $0; sub(/^[ \t]+/, "", s); pending = pending s } else pending = $0 }
    /\\$/ { sub(/\\$/, "", pending); next }
    { line = pending; pending = "" }
    line == "" { next }
    line ~ /^\[.*\]$/ { key = substr(line, 2, length(line) - 2); print key; next }
    { print key "\t" line }'
}

# snapshot NAME: NAME.snap, the registry (HKLM and HKCU, in the system's own
# view, which on 64-bit Windows holds the 32-bit one under Wow6432Node) and
# every file and folder of drive C:, a file with its size and time of change.
snapshot() {
  local root
  for root in HKLM HKCU; do
    win reg reg export "$root" "$1-$root.reg" /y $VIEW || fail "reg export $root: $(out reg)"
  done
  local pending
  for root in HKLM HKCU; do registry_records "$E2E_WORK/$1-$root.reg"; done |
    grep -vE "$IGNORED_KEYS" | grep -vE "$IGNORED_VALUES" >"$E2E_WORK/$1.records"
  pending="$(grep -E "$PENDING_RENAMES" "$E2E_WORK/$1.records" || true)"
  if [ -n "$pending" ] && pending_renames_are_nsis_copies "$pending"; then
    grep -vE "$PENDING_RENAMES" "$E2E_WORK/$1.records" >"$E2E_WORK/$1.kept" || true
    mv "$E2E_WORK/$1.kept" "$E2E_WORK/$1.records"
  fi
  {
    sed 's/^/reg /' "$E2E_WORK/$1.records"
    # A folder's time changes with what it holds, which the records of the
    # files themselves tell.
    (cd "$drive_c" && find . -mindepth 1 \( -type f -printf 'file %P f %s %T@\n' \) -o \
      \( -type l -printf 'file %P l %l\n' \) -o -printf 'file %P %y\n') | grep -vE "$IGNORED_FILES"
  } | LC_ALL=C sort >"$E2E_WORK/$1.snap"
}

# compare_snapshots BEFORE AFTER ALLOWED WHAT: every record added or removed
# between the two matches the extended regex ALLOWED (case-insensitive);
# "" allows none.
compare_snapshots() {
  local changes unexpected
  changes="$(LC_ALL=C diff "$E2E_WORK/$1.snap" "$E2E_WORK/$2.snap" | grep -E '^[<>] ' || true)"
  if [ -n "$3" ]; then
    unexpected="$(grep -viE "^[<>] ($3)" <<<"$changes" || true)"
  else
    unexpected="$changes"
  fi
  if [ -n "$unexpected" ]; then
    fail "$4 changed more of the prefix than it may ('<' gone, '>' new):
$(head -n 40 <<<"$unexpected")"
  fi
  log "ok: $4 changed nothing else of the prefix ($(grep -c . <<<"$changes" || true) records changed as expected)"
}

# Patterns of records, for compare_snapshots.
re() { sed -e 's/[][\.^$*+?(){}|]/\\&/g' <<<"$1"; }   # a literal text as an extended regex
UNINSTALL_RECORDS="reg $(re 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexo32')($TAB|\$)"
CHOICE_RECORDS="reg $(re 'HKEY_CURRENT_USER\Control Panel\Desktop')$TAB\"(SCRNSAVE\\.EXE|ScreenSaveActive)\"="
SETTINGS_RECORDS="reg ($(re 'HKEY_CURRENT_USER\Control Panel\Screen Saver.Vexo')|$(re 'HKEY_LOCAL_MACHINE\Software\Omba')|$(re 'HKEY_LOCAL_MACHINE\Software\Wow6432Node\Omba'))(\\\\|$TAB|\$)"
FILE_RECORDS="file (windows/system32/Vexo32\\.scr|Program Files/Vexo32(/Uninstall\\.exe)?) "

# --- the checks -------------------------------------------------------------------

setup_silently() {
  run_to_end 120 setup "$SETUP" /S
  [ "$RUN_STATUS" -eq 0 ] || fail "Vexo32-Setup.exe /S ended with status $RUN_STATUS: $(out setup)"
  no_saver_left || fail "the silent setup started the saver: $(our_savers)"
}

# click_page CAPTION BUTTON [SHOWN]: the page of the setup or uninstaller
# started as RUN_PID whose title is CAPTION, as it is, clicked on BUTTON
# (see setupdriver.cpp); what it showed in setupdriver.out. A screenshot
# and a failure when no such page comes.
click_page() {
  if ! win setupdriver "$SETUPDRIVER" "=$1" 30 "$2" ${3:+"$3"}; then
    shoot pages
    keep_shot pages
    # The program waits on its page: ended, so that nothing waits on it.
    stop_processes 3 "$RUN_PID"
    fail "the pages of '$1': $(out setupdriver)"
  fi
}

# setup_through_pages: the setup as a person goes through it, taking every
# default: Next, Next on the licence page (which shows the licence), Install,
# Finish (with its option to open the settings). Each page's title is the
# setup's, with no blank after it.
setup_through_pages() {
  (cd "$E2E_WORK" && exec "$E2E_WINE" "$SETUP" >setup-pages.out 2>&1) &
  RUN_PID=$!
  local page button shown
  for page in "&Next >|" "&Next >|$LICENCE_TEXT" "&Install|" "&Finish|"; do
    IFS='|' read -r button shown <<<"$page"
    click_page "$SAVER_NAME Setup" "$button" "$shown"
  done
  finish_run 30 setup-pages
  [ "$RUN_STATUS" -eq 0 ] || fail "the setup ended with status $RUN_STATUS: $(out setup-pages)"
  log "ok: the setup went through its pages: Next, the licence and Next, Install, Finish"

  # The settings dialog stays open after the setup has gone: it names its
  # owner window on the saver's command line, for without one the saver
  # takes the foreground window, the setup's, and closes with it.
  win dialogtool "$DIALOGTOOL" "$SAVER_NAME" 20 wait || fail "the settings did not open at the end of the setup"
  find_saver || fail "no saver process shows the settings"
  LAUNCH_PID="$SAVER_PID"
  local command
  command="$(tr '\0' ' ' <"/proc/$SAVER_PID/cmdline" | sed 's/ *$//')"
  [[ "$command" =~ /c:[0-9]+ ]] || fail "the settings were opened without an owner window: $command"
  log "ok: the finish page opened the settings ($command), which stay after the setup has ended"
  win dialogtool "$DIALOGTOOL" "$SAVER_NAME" 5 click 2 || fail "cannot cancel the settings dialog"
  wait_for_saver_end 10 || fail "the settings dialog did not end on Cancel"
}

# check_installed: the file, the choice and the uninstall entry.
check_installed() {
  [ -f "$SYSDIR_UNIX/Vexo32.scr" ] || fail "no Vexo32.scr in the system folder"
  cmp -s "$SYSDIR_UNIX/Vexo32.scr" "$BUILT_SCR" || fail "the installed Vexo32.scr is not the $ARCH build $BUILT_SCR"
  local found
  found="$(cd "$drive_c" && find . -iname 'vexo32.scr' -printf '%P\n')"
  [ "$found" = windows/system32/Vexo32.scr ] || fail "Vexo32.scr is not only in the system folder: $(tr '\n' ' ' <<<"$found")"
  log "ok: the $ARCH build is in the system folder, and in no other folder"

  expect_value "$DESKTOP" SCRNSAVE.EXE "$INSTALLED"
  expect_value "$DESKTOP" ScreenSaveActive 1
  log "ok: SCRNSAVE.EXE names it and ScreenSaveActive is 1"

  # The entry under installed apps tells what the saver's own resources
  # say, and the version VERSION gives.
  local name block version company size_scr size_uninstaller uninstaller
  name="$(fileinfo string "$SYSDIR_UNIX/Vexo32.scr" 1)"
  SAVER_NAME="$name"
  block="$(fileinfo version "$SYSDIR_UNIX/Vexo32.scr")"
  version="$(version_field fixed.ProductVersion "$block")"
  company="$(version_field string.CompanyName "$block")"
  [ -n "$name" ] && [ -n "$version" ] && [ -n "$company" ] || fail "the saver's name, version or maker cannot be read"
  [ "$version" = "$VERSION.0" ] || fail "the installed saver is version $version, not $VERSION.0"
  expect_value "$UNINSTALL" DisplayName "$name" $VIEW
  expect_value "$UNINSTALL" DisplayVersion "$VERSION" $VIEW
  expect_value "$UNINSTALL" Publisher "$company" $VIEW
  expect_value "$UNINSTALL" DisplayIcon "$INSTALLED,-100" $VIEW
  [ "$(fileinfo icon "$INSTALLED,-100")" = "icon 32x32" ] || fail "DisplayIcon names no 32 x 32 icon: $(out fileinfo)"
  local uninstall_string
  uninstall_string="$(reg_value "$UNINSTALL" UninstallString $VIEW)" || fail "no UninstallString"
  [[ "$uninstall_string" =~ ^\"([^\"]+)\"$ ]] || fail "UninstallString is not one quoted path: $uninstall_string"
  UNINSTALLER="${BASH_REMATCH[1]}"
  expect_value "$UNINSTALL" QuietUninstallString "\"$UNINSTALLER\" /S" $VIEW
  uninstaller="$(winepath_unix "$UNINSTALLER")"
  [ -f "$uninstaller" ] || fail "the uninstaller $UNINSTALLER is not there"
  grep -aq 'requestedExecutionLevel level="requireAdministrator"' "$uninstaller" ||
    fail "the uninstaller's manifest does not ask for administrator rights"
  size_scr="$(stat -c %s "$SYSDIR_UNIX/Vexo32.scr")" size_uninstaller="$(stat -c %s "$uninstaller")"
  expect_value "$UNINSTALL" EstimatedSize "$(printf '0x%x' $(((size_scr + size_uninstaller + 1023) / 1024)))" $VIEW
  if [ -n "$OTHER_VIEW" ]; then expect_no_key "$UNINSTALL" "$OTHER_VIEW"; fi
  log "ok: the uninstall entry: '$name' $VERSION by '$company', icon 100 of the saver, ${size_scr}+${size_uninstaller} bytes"
}

# winepath_unix WINDOWS-PATH: where the prefix keeps a file of drive C:.
winepath_unix() {
  local path="${1#[Cc]:\\}"
  echo "$drive_c/${path//\\//}"
}

# uninstall ARGS...: runs the uninstall entry's quiet command, with ARGS.
uninstall() {
  local quiet
  quiet="$(reg_value "$UNINSTALL" QuietUninstallString $VIEW)" || fail "no QuietUninstallString"
  [[ "$quiet" =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString is not a quoted path and options: $quiet"
  # shellcheck disable=SC2206  # the options are words
  local options=(${BASH_REMATCH[2]})
  run_to_end 120 uninstall "${BASH_REMATCH[1]}" "${options[@]}" "$@"
  [ "$RUN_STATUS" -eq 0 ] || fail "the uninstaller ended with status $RUN_STATUS: $(out uninstall)"
}

# uninstall_through_pages: the uninstaller as installed apps starts it
# (UninstallString), through its pages with their defaults: Uninstall on
# its options, whose title is the uninstaller's with no blank after it and
# which tell no space required, then Close.
uninstall_through_pages() {
  local command
  command="$(reg_value "$UNINSTALL" UninstallString $VIEW)" || fail "no UninstallString"
  [[ "$command" =~ ^\"([^\"]+)\"$ ]] || fail "UninstallString is not one quoted path: $command"
  (cd "$E2E_WORK" && exec "$E2E_WINE" "${BASH_REMATCH[1]}" >uninstall-pages.out 2>&1) &
  RUN_PID=$!
  click_page "$SAVER_NAME Uninstall" "&Uninstall"
  if grep -q '^shows=Space required' <<<"$(out setupdriver)"; then
    fail "the uninstaller's options tell the space an uninstall needs: $(grep '^shows=Space' <<<"$(out setupdriver)")"
  fi
  click_page "$SAVER_NAME Uninstall: Completed" "&Close"
  finish_run 60 uninstall-pages
  [ "$RUN_STATUS" -eq 0 ] || fail "the uninstaller ended with status $RUN_STATUS: $(out uninstall-pages)"
  log "ok: the uninstaller went through its pages, titled '$SAVER_NAME Uninstall', no space required told"
}

check_uninstalled() {
  if [ -e "$SYSDIR_UNIX/Vexo32.scr" ]; then
    local pending
    pending="$(reg_value 'HKLM\System\CurrentControlSet\Control\Session Manager' PendingFileRenameOperations)" || pending=none
    fail "Vexo32.scr is still in the system folder (deletions left for the next start: $pending; Windows programs running: $(windows_programs | tr '\n' ' '))"
  fi
  [ ! -e "$(winepath_unix "$UNINSTALLER")" ] || fail "the uninstaller is still there"
  [ ! -e "$(dirname "$(winepath_unix "$UNINSTALLER")")" ] || fail "the uninstaller's folder is still there"
  expect_no_key "$UNINSTALL" $VIEW
  log "ok: the file, the uninstaller and the uninstall entry are gone"
}
