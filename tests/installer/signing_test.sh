#!/usr/bin/env bash
# Signing the Windows downloads (installer/package.sh with VEXO32_SIGN_CERT
# and VEXO32_SIGN_KEY), with a certificate authority and a code-signing
# certificate made for this run alone, kept in folders whose names hold
# spaces:
#
#   1. Without a key nothing is signed, and package.sh says so in one line.
#   2. With one of the two names only, it fails and makes nothing.
#   3. With both, the setup and both savers in the zip carry a signature
#      that verifies against that authority (and not against another); the
#      key is never printed; signed again, the files are the same byte for
#      byte.
#   4. The signed setup installs silently in a fresh 32-bit Wine prefix;
#      the saver and the uninstaller it writes are signed; the uninstaller
#      removes them (signed_setup_test.sh).
#
#   signing_test.sh --win32-build DIR --win64-build DIR OPTIONS...
#
# The OPTIONS are setup_lib.sh's but --arch, --setup and --scr. Run it with
# WINEPREFIX unset: the installing step gets a display and a prefix of its
# own.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
WIN32_BUILD="" WIN64_BUILD=""
setup_options=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    --win32-build) WIN32_BUILD="$2" ;;
    --win64-build) WIN64_BUILD="$2" ;;
    *) setup_options+=("$1" "$2") ;;
  esac
  shift 2
done
log() { echo "signing: $*"; }
fail() {
  echo "signing: FAIL: $*" >&2
  exit 1
}
for f in "$WIN32_BUILD/Vexo32.scr" "$WIN64_BUILD/Vexo32.scr"; do
  [ -f "$f" ] || fail "$f is missing: scripts/build.sh win32 win64 makes it"
done
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-signing.XXXXXX")"
trap 'rm -rf "$work"' EXIT
unset VEXO32_SIGN_CERT VEXO32_SIGN_KEY

# --- a certificate authority and a code-signing certificate --------------------------

keys="$work/signing keys"
mkdir -p "$keys"
ca="$keys/test ca.pem" cert="$keys/code signing cert.pem" key="$keys/code signing key.pem"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Vexo32 test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$keys/ca key.pem" -out "$ca" 2>"$work/openssl.log" ||
  fail "openssl cannot make the CA: $(cat "$work/openssl.log")"
openssl req -newkey rsa:2048 -nodes -subj "/CN=Vexo32 test code signing" \
  -keyout "$key" -out "$keys/request.pem" 2>"$work/openssl.log" ||
  fail "openssl cannot make the key: $(cat "$work/openssl.log")"
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >"$keys/ext.cnf"
openssl x509 -req -days 2 -in "$keys/request.pem" -CA "$ca" -CAkey "$keys/ca key.pem" -CAcreateserial \
  -extfile "$keys/ext.cnf" -out "$cert" 2>"$work/openssl.log" ||
  fail "openssl cannot sign the certificate: $(cat "$work/openssl.log")"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Another CA" \
  -keyout "$keys/other key.pem" -out "$keys/other ca.pem" 2>/dev/null || fail "openssl cannot make a second CA"

# package OUT ENV...: installer/package.sh into OUT with the environment
# ENV; its output in OUT.log, its status.
package() {
  local out="$1"
  shift
  env "$@" "$root/installer/package.sh" "$WIN32_BUILD" "$WIN64_BUILD" "$out" >"$out.log" 2>&1
}
# unzip_saver ZIP FOLDER OUT: the zip's FOLDER/Vexo32.scr as OUT.
unzip_saver() { unzip -p "$1" "$2/Vexo32.scr" >"$3" || fail "no $2/Vexo32.scr in $1"; }
signed_by_test_ca() {
  osslsigncode verify -CAfile "$ca" -in "$1" >"$work/verify.out" 2>&1 &&
    grep -q 'Signature verification: ok' "$work/verify.out" &&
    grep -q 'Subject: /CN=Vexo32 test code signing' "$work/verify.out"
}
has_signature() { osslsigncode extract-signature -in "$1" -out "$work/signature.der" >/dev/null 2>&1; }

# --- 1. no key -----------------------------------------------------------------------

package "$work/unsigned" || fail "package.sh without a key failed: $(cat "$work/unsigned.log")"
said="$(grep -ciw 'signed' "$work/unsigned.log" || true)"
[ "$said" -eq 1 ] || fail "without a key package.sh says $said lines about signing, not one:
$(cat "$work/unsigned.log")"
unzip_saver "$work"/unsigned/Vexo32-*.zip x86 "$work/unsigned-x86.scr"
unzip_saver "$work"/unsigned/Vexo32-*.zip x64 "$work/unsigned-x64.scr"
for f in "$work/unsigned/Vexo32-Setup.exe" "$work/unsigned-x86.scr" "$work/unsigned-x64.scr"; do
  if has_signature "$f"; then fail "$(basename "$f") of the build without a key carries a signature"; fi
done
log "ok: without a key nothing is signed, and package.sh says so once: $(grep -iw signed "$work/unsigned.log")"

# --- 2. half a key ---------------------------------------------------------------------

for half in "VEXO32_SIGN_CERT=$cert" "VEXO32_SIGN_KEY=$key"; do
  if package "$work/half" "$half"; then fail "package.sh signed with $half alone"; fi
  missing=VEXO32_SIGN_KEY
  [[ "$half" != VEXO32_SIGN_KEY=* ]] || missing=VEXO32_SIGN_CERT
  grep -q "$missing" "$work/half.log" || fail "with ${half%%=*} alone package.sh does not name $missing: $(cat "$work/half.log")"
  [ ! -e "$work/half" ] || [ -z "$(ls -A "$work/half")" ] || fail "with ${half%%=*} alone package.sh made $(ls "$work/half")"
done
log "ok: with one of the two names alone package.sh fails, names the other and makes nothing"

# --- 3. signed ---------------------------------------------------------------------------

for run in signed signed-again; do
  package "$work/$run" "VEXO32_SIGN_CERT=$cert" "VEXO32_SIGN_KEY=$key" ||
    fail "package.sh with a key failed: $(cat "$work/$run.log")"
done
if grep -qi 'not signed' "$work/signed.log"; then fail "package.sh with a key says it did not sign"; fi
# Neither the key nor a line of it.
key_line="$(sed -n 2p "$key")"
if grep -qF -e 'PRIVATE KEY' -e "$key_line" "$work/signed.log"; then fail "package.sh printed the key"; fi
signed_setup="$work/signed/Vexo32-Setup.exe"
unzip_saver "$work"/signed/Vexo32-*.zip x86 "$work/signed-x86.scr"
unzip_saver "$work"/signed/Vexo32-*.zip x64 "$work/signed-x64.scr"
for f in "$signed_setup" "$work/signed-x86.scr" "$work/signed-x64.scr"; do
  signed_by_test_ca "$f" || fail "$(basename "$f") does not verify against the test CA: $(cat "$work/verify.out")"
done
if osslsigncode verify -CAfile "$keys/other ca.pem" -in "$signed_setup" >/dev/null 2>&1; then
  fail "the setup verifies against a CA that did not sign it"
fi
log "ok: the setup and both savers in the zip are signed by the test certificate, and verify against its CA only"
for f in Vexo32-Setup.exe "$(cd "$work/signed" && ls Vexo32-*.zip)"; do
  cmp -s "$work/signed/$f" "$work/signed-again/$f" || fail "signed twice, $f differs"
done
log "ok: signed again, the setup and the zip are the same byte for byte"

# --- 4. the signed setup under Wine ----------------------------------------------------------

SIGNING_CA="$ca" "$root/scripts/with-display.sh" bash "$here/signed_setup_test.sh" \
  --arch win32 --setup "$signed_setup" --scr "$work/signed-x86.scr" "${setup_options[@]}"
log "PASS"
