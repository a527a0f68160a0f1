#!/usr/bin/env bash
# A signed setup in a fresh Wine prefix: installed silently it puts the
# signed saver in place and writes a signed uninstaller, which removes both.
# SIGNING_CA names the certificate authority both must verify against.
#
#   SIGNING_CA=CA.pem signed_setup_test.sh SETUP-LIB-OPTIONS...
#
# Run by signing_test.sh, under scripts/with-display.sh.
SETUP_TEST_NAME=signed-setup
source "$(dirname "$0")/setup_lib.sh" "$@"
[ -f "${SIGNING_CA:-}" ] || fail "SIGNING_CA names no certificate"

# verified FILE: FILE's signature verifies against the authority.
verified() {
  osslsigncode verify -CAfile "$SIGNING_CA" -in "$1" >"$E2E_WORK/verify.out" 2>&1 ||
    fail "$1 does not verify: $(cat "$E2E_WORK/verify.out")"
}

setup_silently
check_installed
verified "$SYSDIR_UNIX/Vexo32.scr"
verified "$(winepath_unix "$UNINSTALLER")"
log "ok: the installed saver and the uninstaller the setup wrote are signed"
uninstall
check_uninstalled
log "PASS"
