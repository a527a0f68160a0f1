#!/usr/bin/env bash
# Signs a Windows program in place (Authenticode, SHA-256) with the
# code-signing certificate and key that the environment names:
#
#   VEXO32_SIGN_CERT   the certificate as PEM, with the chain up to its CA
#                      if there is one
#   VEXO32_SIGN_KEY    its private key as PEM, not encrypted
#
#   installer/sign.sh FILE
#   installer/sign.sh --check   prints "signed" where both variables are
#                               set and name a certificate and its key,
#                               "unsigned" where neither is set; anything
#                               else is an error (status 1) that says what
#
# installer/package.sh runs it on the two savers, and makensis on the
# uninstaller it writes and on the setup. The signature is dated by the
# commit (SOURCE_DATE_EPOCH, scripts/source-date-epoch.sh), not by the
# time of signing, and is asked of no timestamp server: with an RSA key the
# same file signed twice is the same byte for byte. The key is only read by
# osslsigncode: nothing here prints, copies or logs it.
set -euo pipefail

# check: what --check prints, or the first thing wrong with the two
# variables and their files. openssl reads them: the certificate (the
# first of the file) as PEM, the key as unencrypted PEM, and the public
# key of each must be the other's. Its messages are not shown: they might
# quote the key.
check() {
  local variable tool cert_public key_public
  if [ -z "${VEXO32_SIGN_CERT:-}" ] && [ -z "${VEXO32_SIGN_KEY:-}" ]; then
    echo unsigned
    return 0
  fi
  for variable in VEXO32_SIGN_CERT VEXO32_SIGN_KEY; do
    if [ -z "${!variable:-}" ]; then
      echo "sign: $variable is not set: set both VEXO32_SIGN_CERT and VEXO32_SIGN_KEY to sign, or neither" >&2
      return 1
    fi
    if [ ! -f "${!variable}" ] || [ ! -r "${!variable}" ]; then
      echo "sign: $variable names no readable file: '${!variable}'" >&2
      return 1
    fi
  done
  for tool in openssl osslsigncode; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "sign: $tool is not installed (scripts/deps.sh installs it)" >&2
      return 1
    fi
  done
  if ! cert_public="$(openssl x509 -noout -pubkey -in "$VEXO32_SIGN_CERT" 2>/dev/null)"; then
    echo "sign: VEXO32_SIGN_CERT names no PEM certificate: '$VEXO32_SIGN_CERT'" >&2
    return 1
  fi
  if ! key_public="$(openssl pkey -pubout -passin pass: -in "$VEXO32_SIGN_KEY" 2>/dev/null)"; then
    echo "sign: VEXO32_SIGN_KEY names no unencrypted PEM private key: '$VEXO32_SIGN_KEY'" >&2
    return 1
  fi
  if [ "$cert_public" != "$key_public" ]; then
    echo "sign: the key VEXO32_SIGN_KEY names is not that of the certificate VEXO32_SIGN_CERT names" >&2
    return 1
  fi
  echo signed
}

if [ "$#" -eq 1 ] && [ "$1" = --check ]; then
  check
  exit
fi
if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 FILE (a Windows program, signed in place)" >&2
  echo "       $0 --check" >&2
  exit 2
fi
case "$(check)" in
  signed) ;;
  unsigned) echo "sign: nothing to sign with: set VEXO32_SIGN_CERT and VEXO32_SIGN_KEY" >&2; exit 1 ;;
  *) exit 1 ;;
esac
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
