#!/usr/bin/env bash
# cmake --install puts vexo32 where xscreensaver looks for its savers and
# its settings description beside the daemon's own; here into a staging
# folder (DESTDIR), never into the machine's folders.
#
#   install_test.sh CMAKE BUILD-DIR HACK-DIR CONFIG-DIR
set -euo pipefail
cmake="$1" build="$2" hackdir="$3" configdir="$4"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/root"

fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$stage" "$cmake" --install "$build" --component x11saver >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
[ -x "$stage$hackdir/vexo32" ] || fail "no executable vexo32 in $hackdir"
"$stage$hackdir/vexo32" --help | grep -q '^usage: vexo32' || fail "the installed vexo32 does not run"
xml="$stage$configdir/vexo32.xml"
[ -f "$xml" ] || fail "no vexo32.xml in $configdir"
python3 - "$xml" <<'PY' || fail "vexo32.xml is not the settings description of vexo32"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "screensaver" and root.get("name") == "vexo32", root.attrib
assert root.find("command").get("arg") == "--root"
PY
installed="$(cd "$stage" && find . -type f | sort)"
[ "$installed" = "$(printf './%s\n./%s' "${configdir#/}/vexo32.xml" "${hackdir#/}/vexo32" | sort)" ] ||
  fail "installed more or less than the saver and its description: $installed"
echo "ok    installs $hackdir/vexo32 and $configdir/vexo32.xml"
