#!/usr/bin/env bash
# The setup program in a fresh Wine prefix of one architecture, as a new
# Windows user would meet it:
#
#   1. Vexo32-Setup.exe /S installs the saver of that architecture into the
#      system folder, and nowhere else; makes it the current screen saver;
#      registers the uninstall entry; changes nothing more.
#   2. The installed saver, started as Windows starts the current one (the
#      path in SCRNSAVE.EXE, /s), shows the clock.
#   3. The uninstaller, run as installed apps runs it (QuietUninstallString),
#      removes the file, the entry and the choice, and keeps the stored
#      settings: the prefix is as before but for those.
#   4. The setup again, through its pages with their default choices, opens
#      the saver's settings at the end. With another saver chosen meanwhile,
#      the uninstaller with /REMOVESETTINGS removes the settings too and
#      leaves the other choice alone: the prefix is then as it was at the
#      start.
#   5. With another saver chosen before the setup (its file there, its
#      switch off), the uninstaller, through its pages (titled without a
#      trailing blank, telling no space required), chooses it again and
#      puts its switch back; where its file has gone meanwhile, none is
#      chosen.
#
#   setup_test.sh --arch win32|win64 --setup SETUP.exe --fileinfo FILEINFO.exe
#                 --setupdriver SETUPDRIVER.exe --dialogtool DIALOGTOOL.exe
#                 --wine RUNNER --scr BUILT-SAVER --clockshot DECODER
#                 --previewhost HOST [--settings NAME] [--artifacts DIR]
#
# Run it under scripts/with-display.sh with WINEPREFIX unset and WINEARCH
# set, so that it gets a fresh prefix and a display of its own.
source "$(dirname "$0")/setup_lib.sh" "$@"

# --- 1. setup -------------------------------------------------------------------------

snapshot fresh
setup_silently
check_installed
snapshot installed
compare_snapshots fresh installed "$UNINSTALL_RECORDS|$CHOICE_RECORDS|$FILE_RECORDS" "the setup"

# --- 2. the installed saver, as Windows starts it ----------------------------------------

E2E_SCR="$(reg_value "$DESKTOP" SCRNSAVE.EXE)"
choose_local_time 12 34 20
pointer_to 900 700
E2E_WINE="$NATIVE_WINE" start_saver /s
wait_for_fullscreen_window 20
wait_for_clock 15 installed --only-black
log "ok: the installed saver shows $SHOWN_TIME, the local time of the shot"
keep_shot installed
xdotool key space
wait_for_saver_end 10 || fail "the installed saver did not end on a key press"
check_no_saver_left

# --- 3. uninstall, keeping the settings ---------------------------------------------------

# Settings as the saver stores them: the display's per user, fine tuning's
# machine-wide in the saver's registry view (the saver made both keys when
# it started).
win reg reg add "$USER_SETTINGS" /v xSize /t REG_DWORD /d 40 /f || fail "reg add: $(out reg)"
win reg reg add "$MACHINE_SETTINGS" /v Tune /t REG_DWORD /d 150 /f $VIEW || fail "reg add: $(out reg)"
uninstall
check_uninstalled
expect_no_value "$DESKTOP" SCRNSAVE.EXE
expect_no_value "$DESKTOP" ScreenSaveActive
log "ok: the choice is gone, and ScreenSaveActive is unset again as it was before the setup"
expect_value "$USER_SETTINGS" xSize 0x28
expect_value "$MACHINE_SETTINGS" Tune 0x96 $VIEW
log "ok: the stored settings are kept"
snapshot uninstalled
compare_snapshots fresh uninstalled "$SETTINGS_RECORDS" "setup and uninstall"

# --- 4. setup through its pages; uninstall with the settings, another saver chosen ---------

setup_through_pages
check_installed
OTHER_SAVER="$SYSDIR\\other.scr"
win reg reg add "$DESKTOP" /v SCRNSAVE.EXE /t REG_SZ /d "$OTHER_SAVER" /f || fail "reg add: $(out reg)"
if [ -n "$OTHER_VIEW" ]; then
  # What a 32-bit build of the saver keeps on 64-bit Windows.
  win reg reg add "$MACHINE_SETTINGS" /v Tune /t REG_DWORD /d 150 /f "$OTHER_VIEW" || fail "reg add: $(out reg)"
fi
uninstall /REMOVESETTINGS
check_uninstalled
expect_no_key "$USER_SETTINGS"
expect_no_key 'HKLM\SOFTWARE\Omba' $VIEW
if [ -n "$OTHER_VIEW" ]; then expect_no_key 'HKLM\SOFTWARE\Omba' "$OTHER_VIEW"; fi
log "ok: with /REMOVESETTINGS the stored settings are gone too"
expect_value "$DESKTOP" SCRNSAVE.EXE "$OTHER_SAVER"
expect_value "$DESKTOP" ScreenSaveActive 1
log "ok: another saver's choice is left alone"
win reg reg delete "$DESKTOP" /v SCRNSAVE.EXE /f || fail "reg delete: $(out reg)"
win reg reg delete "$DESKTOP" /v ScreenSaveActive /f || fail "reg delete: $(out reg)"
snapshot removed
compare_snapshots fresh removed "" "setup and uninstall with /REMOVESETTINGS"

# --- 5. uninstall after the setup took the place of another saver --------------------------

# The saver the person had chosen before, with its file, and the switch off.
OTHER_FILE="$SYSDIR_UNIX/other.scr"
cp "$BUILT_SCR" "$OTHER_FILE"
win reg reg add "$DESKTOP" /v SCRNSAVE.EXE /t REG_SZ /d "$OTHER_SAVER" /f || fail "reg add: $(out reg)"
win reg reg add "$DESKTOP" /v ScreenSaveActive /t REG_SZ /d 0 /f || fail "reg add: $(out reg)"
setup_silently
expect_value "$DESKTOP" SCRNSAVE.EXE "$INSTALLED"
expect_value "$DESKTOP" ScreenSaveActive 1
uninstall_through_pages
check_uninstalled
expect_value "$DESKTOP" SCRNSAVE.EXE "$OTHER_SAVER"
expect_value "$DESKTOP" ScreenSaveActive 0
log "ok: the saver chosen before the setup is chosen again, with its switch"
# That saver's file gone meanwhile: none is chosen, the switch as before.
setup_silently
rm "$OTHER_FILE"
uninstall
check_uninstalled
expect_no_value "$DESKTOP" SCRNSAVE.EXE
expect_value "$DESKTOP" ScreenSaveActive 0
log "ok: where the saver chosen before is gone, none is chosen"
win reg reg delete "$DESKTOP" /v ScreenSaveActive /f || fail "reg delete: $(out reg)"
snapshot restored
compare_snapshots fresh restored "" "setup and uninstall over another saver"
log "PASS"
