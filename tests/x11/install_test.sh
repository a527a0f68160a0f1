#!/usr/bin/env bash
# cmake --install puts every file under the prefix chosen when installing,
# xscreensaver's folders with it: into a prefix of its own, and staged
# (DESTDIR) with the prefix /usr, where they are Debian's folders. Never
# into the machine's folders. The binary is stripped, the link among
# xscreensaver's savers leads to it, and the manual page tells every
# option and every limit that --help tells.
#
#   install_test.sh CMAKE BUILD-DIR MAN-PAGE-SOURCE
set -euo pipefail
cmake="$1" build="$2" page_source="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# What an install holds, relative to its prefix: files and links.
expected="bin/vexo32
libexec/xscreensaver/vexo32
share/applications/screensavers/vexo32.desktop
share/doc/vexo32/changelog.gz
share/doc/vexo32/copyright
share/man/man6/vexo32.6x.gz
share/xscreensaver/config/vexo32.xml"

# check_install ROOT PREFIX-IN-ROOT WHAT: ROOT holds the expected files
# under PREFIX-IN-ROOT and nothing else.
check_install() {
  local root="$1" prefix="$2" what="$3" held
  held="$(cd "$root" && find . -type f -o -type l | sed 's#^\./##' | sort)"
  [ "$held" = "$(sed "s#^#${prefix#/}/#" <<<"$expected" | sed 's#^/##' | sort)" ] ||
    fail "$what holds other files than expected:
$held"
  local bin="$root$prefix/bin/vexo32" link="$root$prefix/libexec/xscreensaver/vexo32"
  [ -L "$link" ] || fail "$what: libexec/xscreensaver/vexo32 is not a link"
  [ "$(readlink -f "$link")" = "$(readlink -f "$bin")" ] || fail "$what: the link leads to $(readlink "$link")"
  case "$(readlink "$link")" in /*) fail "$what: the link is absolute: $(readlink "$link")" ;; esac
  file -b "$bin" | grep -q ', stripped' || fail "$what: the binary is not stripped: $(file -b "$bin")"
  "$link" --help | grep -q '^usage: vexo32' || fail "$what: the installed vexo32 does not run"
  grep -qx 'Exec=vexo32 --root' "$root$prefix/share/applications/screensavers/vexo32.desktop" ||
    fail "$what: the desktop entry does not run vexo32 --root"
  echo "ok    $what holds exactly the saver, its link, description, entry, page and documents"
}

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/prefix.log" 2>&1 ||
  { cat "$work/prefix.log" >&2; fail "cmake --install --prefix failed"; }
if grep '^-- \(Installing\|Up-to-date\): ' "$work/prefix.log" | grep -v " $work/prefix/" >&2; then
  fail "--prefix installed outside the prefix"
fi
check_install "$work/prefix" "" "--prefix $work/prefix"
manifest="$(sort "$build/install_manifest.txt")"
[ "$manifest" = "$(sed "s#^#$work/prefix/#" <<<"$expected" | sort)" ] ||
  fail "install_manifest.txt lists other files:
$manifest"

mkdir "$work/stage"
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr >"$work/stage.log" 2>&1 ||
  { cat "$work/stage.log" >&2; fail "a DESTDIR install failed"; }
check_install "$work/stage" /usr "DESTDIR with the prefix /usr"
[ -f "$work/stage/usr/share/xscreensaver/config/vexo32.xml" ] && [ -L "$work/stage/usr/libexec/xscreensaver/vexo32" ] ||
  fail "the prefix /usr does not give Debian's xscreensaver folders"
echo "ok    with the prefix /usr the saver is in /usr/libexec/xscreensaver, its settings in /usr/share/xscreensaver/config"

# The page against --help: every option and every setting's limits.
page="$work/stage/usr/share/man/man6/vexo32.6x.gz"
warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || fail "man cannot show the page"
[ -z "$warnings" ] || fail "man warns about the page: $warnings"
text="$(sed 's/\\-/-/g' "$page_source")"
help="$("$work/stage/usr/bin/vexo32" --help)"
while read -r option; do
  grep -qF -- "$option" <<<"$text" || fail "the manual page does not tell $option"
done < <(grep -o -E '(^| |\[)--?[a-z][a-z0-9-]*' <<<"$help" | sed -E 's/^[ [|]*//' | sort -u)
while read -r option _ meaning; do
  limits="${meaning##*  }"
  grep -qF -- "($option) $limits" <<<"$text" || fail "the manual page does not tell '($option) $limits'"
done < <(grep -E '^  --[a-z0-9]+ [NC] ' <<<"$help")
echo "ok    the manual page tells every option and limit of --help"
