#!/usr/bin/env bash
# cmake --install puts every file under the prefix chosen when installing,
# xscreensaver's folders with it (but the fine-tuning units, which go to
# /lib/systemd/system for the prefix /usr): into a prefix of its own, and
# staged (DESTDIR) with the prefix /usr, where they are Debian's folders.
# Never into the machine's folders. The binary is stripped, the link among
# xscreensaver's savers leads to it, and the manual page and --help tell
# the same options, limits and facts. The target uninstall undoes each
# install: what was there before is there as it was, empty folders
# included, and what the install made is gone, its folders too.
#
#   install_test.sh CMAKE BUILD-DIR
set -euo pipefail
cmake="$1" build="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# What an install holds, relative to its prefix: files and links; and the
# fine-tuning units, in the units' folder.
expected="bin/vexo32
libexec/vexo32/vexo32-wayland
libexec/xscreensaver/vexo32
share/applications/screensavers/vexo32.desktop
share/doc/vexo32/changelog.gz
share/doc/vexo32/copyright
share/man/man6/vexo32.6x.gz
share/xscreensaver/config/vexo32.xml"
units="vexo32-finetune.service
vexo32-finetune.timer"

# expected_paths PREFIX UNIT-FOLDER: the paths of an install, sorted.
expected_paths() {
  { sed "s#^#$1/#" <<<"$expected"; sed "s#^#$2/#" <<<"$units"; } | sort
}

# check_install ROOT PREFIX-IN-ROOT UNITS-IN-ROOT WHAT [PREFIX]: ROOT
# holds the expected files under PREFIX-IN-ROOT and UNITS-IN-ROOT and
# nothing else but those in $foreign; PREFIX is the install's prefix,
# PREFIX-IN-ROOT unless given.
foreign=/none
check_install() {
  local root="$1" prefix="$2" unit_dir="$3" what="$4" installed="${5:-$2}" held
  held="$(cd "$root" && find . -type f -o -type l | sed 's#^\.##' | grep -vxF "$foreign" | sort)"
  [ "$held" = "$(expected_paths "$prefix" "$unit_dir")" ] ||
    fail "$what holds other files than expected:
$held"
  local bin="$root$prefix/bin/vexo32" link="$root$prefix/libexec/xscreensaver/vexo32"
  [ -L "$link" ] || fail "$what: libexec/xscreensaver/vexo32 is not a link"
  [ "$(readlink -f "$link")" = "$(readlink -f "$bin")" ] || fail "$what: the link leads to $(readlink "$link")"
  case "$(readlink "$link")" in /*) fail "$what: the link is absolute: $(readlink "$link")" ;; esac
  file -b "$bin" | grep -q ', stripped' || fail "$what: the binary is not stripped: $(file -b "$bin")"
  # Its whole help read first: grep -q, done at the first line, would end
  # the writer of a longer text with SIGPIPE, which pipefail counts.
  local help
  help="$("$link" --help)" || fail "$what: the installed vexo32 --help ends with status $?"
  grep -q '^usage: vexo32' <<<"$help" || fail "$what: the installed vexo32 does not run"
  grep -qx 'Exec=vexo32 --root' "$root$prefix/share/applications/screensavers/vexo32.desktop" ||
    fail "$what: the desktop entry does not run vexo32 --root"
  grep -qx "ExecStart=$installed/bin/vexo32 --fine-tune" "$root$unit_dir/vexo32-finetune.service" ||
    fail "$what: the fine-tuning service does not start $installed/bin/vexo32"
  echo "ok    $what holds exactly the saver, its link, description, entry, page, documents and fine-tuning units"
}

# tree ROOT: every path under ROOT with its type and mode.
tree() { (cd "$1" && find . -printf '%p %y %m\n' | sort); }

# uninstall WHAT [DESTDIR]: the target uninstall, which must succeed.
uninstall() {
  DESTDIR="${2:-}" "$cmake" --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log" >&2; fail "$1: the target uninstall failed"; }
}

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/prefix.log" 2>&1 ||
  { cat "$work/prefix.log" >&2; fail "cmake --install --prefix failed"; }
if grep '^-- \(Installing\|Up-to-date\): ' "$work/prefix.log" | grep -v " $work/prefix/" >&2; then
  fail "--prefix installed outside the prefix"
fi
check_install "$work/prefix" "" "/lib/systemd/system" "--prefix $work/prefix" "$work/prefix"
manifest="$(sort "$build/install_manifest.txt")"
[ "$manifest" = "$(expected_paths "$work/prefix" "$work/prefix/lib/systemd/system")" ] ||
  fail "install_manifest.txt lists other files:
$manifest"
uninstall "--prefix $work/prefix"
[ ! -e "$work/prefix" ] || fail "the uninstall left in the prefix it made: $(cd "$work/prefix" && find . | tr '\n' ' ')"
echo "ok    the uninstall removed the install, and the prefix it made"

# Staged over folders that were there before: an empty one, and one with
# another program's page, which stay as they were. Under the umask 077
# (the packager's, say) the folders the install makes are rwxr-xr-x all
# the same.
foreign=/usr/share/man/man6/other.6
mkdir -p "$work/stage/usr/bin" "$work/stage/usr/share/man/man6"
echo other >"$work/stage$foreign"
chmod 0700 "$work/stage/usr/bin"
before="$(tree "$work/stage")"
for time in first again; do  # an install over the same install changes nothing of that
  (umask 077 && DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr >"$work/stage.log" 2>&1) ||
    { cat "$work/stage.log" >&2; fail "a DESTDIR install ($time) failed"; }
done
check_install "$work/stage" /usr /lib/systemd/system "DESTDIR with the prefix /usr"
not_open="$(comm -13 <(echo "$before") <(tree "$work/stage") | awk '$2 == "d" && $3 != 755')"
[ -z "$not_open" ] || fail "under the umask 077 the install made folders that are not rwxr-xr-x:
$not_open"
grep -qx './usr/bin d 700' <(tree "$work/stage") || fail "the install changed the mode of usr/bin, which was there before"
echo "ok    under the umask 077 the folders the install made are rwxr-xr-x; usr/bin, there before, kept its mode"
[ -f "$work/stage/usr/share/xscreensaver/config/vexo32.xml" ] && [ -L "$work/stage/usr/libexec/xscreensaver/vexo32" ] ||
  fail "the prefix /usr does not give Debian's xscreensaver folders"
echo "ok    with the prefix /usr the saver is in /usr/libexec/xscreensaver, its settings in /usr/share/xscreensaver/config"
# The page against --help: every option of either in the other, every
# setting's limits, and the facts that both tell.
page="$work/stage/usr/share/man/man6/vexo32.6x.gz"
warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || fail "man cannot show the page"
[ -z "$warnings" ] || fail "man warns about the page: $warnings"
# The page as man shows it, each paragraph on a line of its own.
rendered="$(LC_ALL=C.UTF-8 MANWIDTH=2000 man -E ascii -l "$page" 2>/dev/null | col -bx | sed 's/^ *//')"
text="$(tr -s '[:space:]' ' ' <<<"$rendered")"
help="$("$work/stage/usr/bin/vexo32" --help)"
help_words="$(tr -s '[:space:]' ' ' <<<"$help")"
# options TEXT: the options that TEXT names, one a line.
options() { grep -o -E '(^|[ [|(])--?[a-z][a-z0-9-]*[a-z0-9]' <<<"$1" | sed -E 's/^[ [|(]*//' | sort -u; }
while read -r option; do
  grep -qF -- "$option" <<<"$text" || fail "the manual page does not tell $option"
done < <(options "$help")
while read -r option; do
  grep -qF -- "$option" <<<"$help" || fail "--help does not tell $option, which the manual page tells"
done < <(options "$(sed -n '/^OPTIONS$/,/^SETTINGS$/p' <<<"$rendered")")
while read -r option _ meaning; do
  limits="${meaning##*  }"
  grep -qF -- "($option) $limits" <<<"$text" || fail "the manual page does not tell '($option) $limits'"
done < <(grep -E '^  --[a-z0-9]+ [NC] ' <<<"$help")
while read -r fact; do
  grep -qiE -- "$fact" <<<"$text" || fail "the manual page does not tell: $fact"
  grep -qiE -- "$fact" <<<"$help_words" || fail "--help does not tell: $fact"
done <<'FACTS'
movement of the mouse by more than 4 pixels
--help print
--version print
Fine [^;]*; only with --set
Tune [^;]*; only with --set
Last, Rest and Sum
#RGB
X colour name
~/.config/vexo32/user.reg
XDG_CONFIG_HOME
/var/lib/vexo32/machine.reg
FACTS
echo "ok    the manual page and --help tell the same options, limits and facts"

uninstall "DESTDIR" "$work/stage"
[ "$(tree "$work/stage")" = "$before" ] || fail "the uninstall did not leave the stage as it was:
$(diff <(echo "$before") <(tree "$work/stage"))"
echo "ok    the uninstall left the stage as it was before the installs, its empty folder and the other page too"
# The reason is a line of its own (an error's text is wrapped where its
# path makes it long).
reason="uninstall: nothing was installed from this build folder: there is no $build/install_manifest.txt"
if DESTDIR="$work/stage" "$cmake" --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
  ! grep -qxF -- "$reason" "$work/uninstall.log"; then
  cat "$work/uninstall.log" >&2
  fail "an uninstall with nothing installed did not fail with its reason"
fi
echo "ok    an uninstall with nothing installed fails and says why"
# So at every seventh length of the build folder's path, to more than 200
# characters, where an error's text would break at another place.
uninstall_script="$(dirname "$0")/../../cmake/uninstall.cmake"
folder="$work/b ü"
while [ "${#folder}" -le 220 ]; do
  status=0
  "$cmake" -DBUILD_DIR="$folder" -P "$uninstall_script" >"$work/length.log" 2>&1 || status=$?
  if [ "$status" -eq 0 ] ||
    ! grep -qxF -- "uninstall: nothing was installed from this build folder: there is no $folder/install_manifest.txt" \
      "$work/length.log"; then
    cat "$work/length.log" >&2
    fail "with a build folder of ${#folder} characters an uninstall with nothing installed ended with $status, not with its reason"
  fi
  tested="${#folder}"
  folder="${folder}xxxxxxx"
done
echo "ok    ... whatever the length of the build folder's path (tried to $tested characters)"
