#!/usr/bin/env bash
# Makes the two downloads of the Windows saver from the two Windows builds:
#
#   Vexo32-Setup.exe     the setup program (installer/vexo32.nsi, by makensis)
#   Vexo32-VERSION.zip   x86/Vexo32.scr, x64/Vexo32.scr, README.txt and
#                        LICENSE.txt, for installing by hand
#
#   installer/package.sh WIN32-BUILD-DIR WIN64-BUILD-DIR OUT-DIR
#
# scripts/build.sh and scripts/release.sh run it after building both. The
# version is the file VERSION's (1.2.0), in the forms the version block
# gives it as the 32-bit build made them (res/version.h there); the saver's
# name, file name and maker are read from its resource script, the one
# place that holds them. Both downloads carry the licence, LICENSE. A zip
# of another version left in OUT-DIR is removed.
#
# Both are the same byte for byte whenever they are made from the same
# builds: every file in them is dated by the commit (SOURCE_DATE_EPOCH,
# scripts/source-date-epoch.sh).
#
# With a code-signing certificate and its key named by VEXO32_SIGN_CERT and
# VEXO32_SIGN_KEY (PEM files, see installer/sign.sh) both savers, the
# setup and the uninstaller it writes are signed; without them nothing is,
# and it says so.
set -euo pipefail

if [ "$#" -ne 3 ]; then
  echo "usage: $0 WIN32-BUILD-DIR WIN64-BUILD-DIR OUT-DIR" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
rc="$here/../res/vexo32.rc"
version_file="$here/../VERSION"
licence="$here/../LICENSE"
built32="$(realpath "$1")/Vexo32.scr"
built64="$(realpath "$2")/Vexo32.scr"
icon="$(realpath "$1")/res/ellipses.ico"  # icon 100 as a file, made by the resource build
version_header="$(realpath "$1")/res/version.h"
out="$(realpath -m "$3")"
for f in "$rc" "$version_file" "$licence" "$built32" "$built64" "$icon" "$version_header"; do
  if [ ! -f "$f" ]; then echo "package: $f is missing" >&2; exit 1; fi
done
SOURCE_DATE_EPOCH="$("$here/../scripts/source-date-epoch.sh")"
export SOURCE_DATE_EPOCH

# Signing: both names or neither (installer/sign.sh --check says what is
# wrong).
sign=""
case "$("$here/sign.sh" --check)" in
  signed) sign="$here/sign.sh" ;;
  unsigned) echo "package: not signed (VEXO32_SIGN_CERT and VEXO32_SIGN_KEY are not set)" ;;
  *) exit 1 ;;
esac

# rc_value KEY: the value of a string of the version block.
rc_value() { sed -n "s/^ *VALUE \"$1\", \"\\(.*\\)\".*$/\\1/p" "$rc"; }
# rc_string ID: a string of the string table, by its name.
rc_string() { sed -n "s/^ *$1 \"\\(.*\\)\".*$/\\1/p" "$rc"; }

version="$(cat "$version_file")"
version_text="$(sed -n 's/^#define VEXO32_VERSION_TEXT "\(.*\)"$/\1/p' "$version_header")"
file_version="$(sed 's/, /./g' <<<"$version_text")"
declare -A fact=(
  [SAVER_NAME]="$(rc_string IDS_SAVER_NAME)"
  [SCR_NAME]="$(rc_value OriginalFilename)"
  [VERSION]="$version"
  [FILE_VERSION]="$file_version"
  [VERSION_TEXT]="$version_text"
  [COMPANY]="$(rc_value CompanyName)"
  [PRODUCT]="$(rc_value ProductName)"
  [COPYRIGHT]="$(rc_value LegalCopyright)"
)
for name in "${!fact[@]}"; do
  value="${fact[$name]}"
  # One line each, and nothing that NSIS would read as a quote, a variable
  # or an escape.
  if [ -z "$value" ] || [ "$(wc -l <<<"$value")" -ne 1 ] || [[ "$value" == *[\"\$\\\`]* ]]; then
    echo "package: cannot read $name from $rc (got: '$value')" >&2
    exit 1
  fi
done
if ! [[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || [ "$file_version" != "$version.0" ]; then
  echo "package: $version_file holds '$version' and $version_header '$version_text': not 1.2.0 and 1, 2, 0, 0" >&2
  exit 1
fi

mkdir -p "$out"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# What goes into both downloads: the two savers, signed where a key is
# given, and the licence as Windows shows text, in Windows line ends; all
# dated by the commit (the setup keeps each file's date).
scr32="$work/x86/${fact[SCR_NAME]}" scr64="$work/x64/${fact[SCR_NAME]}"
mkdir -p "$work/x86" "$work/x64"
cp "$built32" "$scr32"
cp "$built64" "$scr64"
if [ -n "$sign" ]; then
  "$sign" "$scr32"
  "$sign" "$scr64"
fi
sed -e 's/$/\r/' "$licence" >"$work/LICENSE.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$scr32" "$scr64" "$work/LICENSE.txt"

# The setup program.
kib() { echo $((($(stat -c %s "$1") + 1023) / 1024)); }
defines=()
for name in "${!fact[@]}"; do defines+=("-D$name=${fact[$name]}"); done
if [ -n "$sign" ]; then
  # makensis runs the signing command through the shell: its paths go in
  # double quotes, where these characters would still count.
  for path in "$sign" "$work"; do
    if [[ "$path" == *[\"\$\\\`\'%]* ]]; then
      echo "package: cannot sign the setup from $path: its path holds a quote, \$, %, \\ or \`" >&2
      exit 1
    fi
  done
  defines+=("-DSIGN=$sign")
fi
makensis -V2 -WX -INPUTCHARSET UTF8 "${defines[@]}" \
  "-DSCR32=$scr32" "-DSCR64=$scr64" "-DSCR32_KIB=$(kib "$scr32")" "-DSCR64_KIB=$(kib "$scr64")" "-DICON=$icon" \
  "-DLICENSE=$work/LICENSE.txt" "-DOUTFILE=$work/Vexo32-Setup.exe" \
  "$here/vexo32.nsi"
mv -f "$work/Vexo32-Setup.exe" "$out/Vexo32-Setup.exe"

# The zip: the README and the licence in Windows line ends, both savers in
# their folders, in this order.
zip_name="Vexo32-$version.zip"
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/README.txt" >"$work/README.txt"
"$here/../scripts/reproducible-zip.sh" "$work/$zip_name" "$work" README.txt LICENSE.txt \
  "x86/${fact[SCR_NAME]}" "x64/${fact[SCR_NAME]}"
for old in "$out"/Vexo32-[0-9]*.zip; do
  if [ -f "$old" ] && [ "$(basename "$old")" != "$zip_name" ]; then rm -f "$old"; fi
done
mv -f "$work/$zip_name" "$out/$zip_name"
echo "package: $out/Vexo32-Setup.exe and $out/$zip_name (version $version)"
