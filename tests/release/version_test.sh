#!/usr/bin/env bash
# One version everywhere: the file VERSION (three numbers, as 1.2.0) is
# what every artefact of the build at hand states, read back from the
# artefact itself:
#
#   --changelog        CHANGELOG.md's newest entry, and debian/changelog,
#                      which is what scripts/debian-changelog.sh makes of it
#   --vexo32 BIN       BIN --version prints "vexo32 VERSION" and ends with 0
#   --man-page GZ      the manual page's title line
#   --saver PE         a Vexo32.scr: its version block's numbers (VERSION.0),
#                      its strings ("1, 2, 0, 0") and its manifest's
#                      assembly version (VERSION.0), read by --pe-tool
#   --setup PE         the setup program's version block, likewise
#   --zip-dir DIR      the one zip there is Vexo32-VERSION.zip, and its
#                      README.txt names the version
#   --site DIR         the web site: the About text in vexo32.wasm (and
#                      the licence beside the pages)
#
#   version_test.sh --source DIR [--pe-tool PE_VERSION] [the checks above]...
set -euo pipefail

source_dir="" pe_tool="" checks=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    --source) source_dir="$2"; shift ;;
    --pe-tool) pe_tool="$2"; shift ;;
    --changelog) checks+=(changelog) ;;
    --vexo32 | --man-page | --saver | --setup | --zip-dir | --site) checks+=("${1#--}=$2"); shift ;;
    *) echo "version_test: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok    $*"; }
[ -n "$source_dir" ] && [ "${#checks[@]}" -gt 0 ] || fail "usage: version_test.sh --source DIR CHECK..."
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-version.XXXXXX")"
trap 'rm -rf "$work"' EXIT

[[ "$(cat "$source_dir/VERSION"; echo x)" =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$'\n'x$ ]] ||
  fail "VERSION does not hold three numbers and a line end: '$(cat "$source_dir/VERSION")'"
version="${BASH_REMATCH[1]}.${BASH_REMATCH[2]}.${BASH_REMATCH[3]}"
file_version="$version.0"
version_text="${BASH_REMATCH[1]}, ${BASH_REMATCH[2]}, ${BASH_REMATCH[3]}, 0"
version_pattern="${version//./\\.}"  # as an extended regular expression

# pe_field FILE NAME: one line of what --pe-tool reads from FILE.
pe_field() { "$pe_tool" "$1" | sed -n "s/^$2=//p"; }
# expect WHAT GOT WANT
expect() { [ "$2" = "$3" ] || fail "$1 is '$2', not '$3'"; }

for check in "${checks[@]}"; do
  what="${check%%=*}" arg="${check#*=}"
  case "$what" in
    changelog)
      newest="$(sed -n 's/^## \([^ ]*\) .*/\1/p' "$source_dir/CHANGELOG.md" | head -1)"
      expect "CHANGELOG.md's newest version" "$newest" "$version"
      "$source_dir/scripts/debian-changelog.sh" --check || fail "debian/changelog is not made from CHANGELOG.md"
      expect "debian/changelog's version" "$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)" "$version"
      ok "CHANGELOG.md and debian/changelog begin with $version"
      ;;
    vexo32)
      status=0
      "$arg" --version >"$work/out" 2>"$work/err" || status=$?
      expect "vexo32 --version's status" "$status" 0
      expect "what vexo32 --version prints" "$(cat "$work/out")" "vexo32 $version"
      [ ! -s "$work/err" ] || fail "vexo32 --version said on standard error: $(cat "$work/err")"
      ok "vexo32 --version prints 'vexo32 $version' and ends with 0"
      ;;
    man-page)
      title="$(grep -m1 '^\.TH ' <(zcat "$arg"))"
      [[ "$title" == *"\"Vexo32 $version\""* ]] || fail "the manual page's title does not name Vexo32 $version: $title"
      ok "the manual page is that of Vexo32 $version"
      ;;
    saver | setup)
      [ -x "$pe_tool" ] || fail "no --pe-tool to read $arg"
      name="$(basename "$(dirname "$arg")")/$(basename "$arg")"
      for field in fixed.FileVersion fixed.ProductVersion; do
        expect "$name's $field" "$(pe_field "$arg" "$field")" "$file_version"
      done
      for field in string.FileVersion string.ProductVersion; do
        expect "$name's $field" "$(pe_field "$arg" "$field")" "$version_text"
      done
      if [ "$what" = saver ]; then
        expect "$name's manifest version" "$(pe_field "$arg" manifest.version)" "$file_version"
      fi
      ok "$name states $file_version ('$version_text') in its version block$([ "$what" = setup ] || echo ', and in its manifest')"
      ;;
    zip-dir)
      zips="$(cd "$arg" && ls Vexo32-[0-9]*.zip 2>/dev/null || true)"
      expect "the zip there is" "$zips" "Vexo32-$version.zip"
      unzip -p "$arg/$zips" README.txt | grep -qE "version $version_pattern"$'\r'"?\$" ||
        fail "README.txt in $zips does not name the version $version"
      ok "the zip is Vexo32-$version.zip, and its README.txt names $version"
      ;;
    site)
      grep -aqE "(^|[^0-9.])Version $version_pattern\$" "$arg/vexo32.wasm" ||
        fail "the About text in $arg/vexo32.wasm does not name the version $version"
      cmp -s "$arg/LICENSE.txt" "$source_dir/LICENSE" || fail "the site holds no LICENSE.txt that is LICENSE"
      ok "the site's About text names $version, and the site holds the licence"
      ;;
  esac
done
