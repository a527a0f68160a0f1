#!/usr/bin/env bash
# Signs a Windows program in place (Authenticode, SHA-256) with the
# code-signing certificate and key that the environment names:
#
#   VEXO32_SIGN_CERT   the certificate as PEM, with the chain up to its CA
#                      if there is one
#   VEXO32_SIGN_KEY    its private key as PEM, not encrypted
#
#   installer/sign.sh FILE
#
# installer/package.sh runs it on the two savers, and makensis on the
# uninstaller it writes and on the setup. The signature is dated by the
# commit (SOURCE_DATE_EPOCH, scripts/source-date-epoch.sh), not by the
# time of signing, and is asked of no timestamp server: with an RSA key the
# same file signed twice is the same byte for byte. The key is only read by
# osslsigncode: nothing here prints, copies or logs it.
set -euo pipefail

if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 FILE (a Windows program, signed in place)" >&2
  exit 2
fi
for variable in VEXO32_SIGN_CERT VEXO32_SIGN_KEY; do
  if [ -z "${!variable:-}" ] || [ ! -f "${!variable}" ] || [ ! -r "${!variable}" ]; then
    echo "sign: $variable names no readable file" >&2
    exit 1
  fi
done
epoch="${SOURCE_DATE_EPOCH:-$("$(dirname "$0")/../scripts/source-date-epoch.sh")}"

file="$1"
# Beside the file, so that the signed one takes its place by a rename.
work="$(mktemp -d "$(dirname "$file")/.sign.XXXXXX")"
trap 'rm -rf "$work"' EXIT
if ! osslsigncode sign -certs "$VEXO32_SIGN_CERT" -key "$VEXO32_SIGN_KEY" -h sha256 -time "$epoch" \
  -in "$file" -out "$work/signed" </dev/null >"$work/log" 2>&1; then
  echo "sign: cannot sign $file: $(tr '\n' ' ' <"$work/log")" >&2
  exit 1
fi
chmod --reference="$file" "$work/signed"
mv -f "$work/signed" "$file"
