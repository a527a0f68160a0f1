#!/usr/bin/env bash
# vexo32.xml, the settings description that xscreensaver's settings tool
# reads, checked as the stock ones can be: no DTD or schema comes with the
# xscreensaver packages, so settings_description.dtd, written from the
# tool's description of its format, must accept every stock file installed
# here and ours; every element and attribute ours uses appears in a stock
# file (but <string>, the text field, which the tool describes and no
# installed stock file happens to use); and vexo32 takes every option the
# controls can pass, at both ends of each range, and refuses a malformed
# value with status 2. That each option changes the picture is checked on
# the fakes (tests/unit/settings_description_test.cpp).
#
#   settings_description_test.sh VEXO32 VEXO32-XML DTD STOCK-DIR
set -euo pipefail
vexo32="$1" xml="$2" dtd="$3" stock="$4"

fail() { echo "FAIL: $*" >&2; exit 1; }

stock_files=("$stock"/*.xml)
[ -f "${stock_files[0]}" ] || fail "no stock settings descriptions in $stock (xscreensaver-data)"
# xmllint takes the DTD's name as a URI, where a space or a letter beyond
# ASCII would need escaping: it is named relative to its own folder.
validate() { (cd "$(dirname "$dtd")" && xmllint --noout --dtdvalid "./$(basename "$dtd")" "$1" 2>&1); }
for f in "${stock_files[@]}"; do
  validate "$f" || fail "the DTD refuses the stock $f"
done
validate "$xml" || fail "vexo32.xml does not validate"
echo "ok    vexo32.xml and the ${#stock_files[@]} stock descriptions validate against the tool's format"

# Element and attribute names: <name and name=" as they stand in a file.
names() { grep -o -E '<[A-Za-z_-]+|[A-Za-z_-]+="' "$@" | sed -E 's/^[^:]*://' | sort -u; }
mapfile -t unknown < <(comm -23 <(names "$xml") <(names "${stock_files[@]}" | sort -u) | grep -vx '<string')
[ "${#unknown[@]}" -eq 0 ] || fail "vexo32.xml uses what no stock description does: ${unknown[*]}"
echo "ok    every element and attribute of vexo32.xml is one the stock descriptions use"

# attribute XPATH: the values of the attributes the path selects, one a line.
attribute() { xmllint --xpath "$1" "$xml" 2>/dev/null | sed -E 's/^ *[A-Za-z_-]+="([^"]*)"$/\1/'; }

takes() { "$vexo32" --root "$@" --help >/dev/null 2>"$work_err"; }
work_err="$(mktemp)"
trap 'rm -f "$work_err"' EXIT
count=0
while read -r id; do
  arg="$(attribute "string(//number[@id='$id']/@arg)")"
  for end in low default high; do
    value="$(attribute "string(//number[@id='$id']/@$end)")"
    # shellcheck disable=SC2086 # the option and its value, as the tool splits them
    takes ${arg/\%/$value} || fail "vexo32 refuses ${arg/\%/$value}: $(cat "$work_err")"
    count=$((count + 1))
  done
  status=0
  # shellcheck disable=SC2086
  "$vexo32" --root ${arg/\%/1x} --help >/dev/null 2>"$work_err" || status=$?
  [ "$status" -eq 2 ] && grep -q '^vexo32: ' "$work_err" || fail "${arg/\%/1x} ended with $status: $(cat "$work_err")"
done < <(xmllint --xpath '//number/@id' "$xml" | sed -E 's/^ *id="([^"]*)"$/\1/')
while read -r set; do
  # shellcheck disable=SC2086
  takes $set || fail "vexo32 refuses $set: $(cat "$work_err")"
  count=$((count + 1))
done < <(xmllint --xpath '//option/@arg-set | //boolean/@arg-set | //boolean/@arg-unset' "$xml" |
  sed -E 's/^ *[a-z-]+="([^"]*)"$/\1/')
arg="$(attribute "string(//string[@id='color']/@arg)")"
[ -n "$arg" ] || fail "no colour control"
# The forms the description names: #RRGGBB, #RGB and an X colour name.
for colour in '#ff8000' '#f80' orange; do
  takes ${arg/\%/$colour} || fail "vexo32 refuses ${arg/\%/$colour}: $(cat "$work_err")"
done
status=0
"$vexo32" --root ${arg/\%/no-such-colour} --help >/dev/null 2>"$work_err" || status=$?
[ "$status" -eq 2 ] || fail "${arg/\%/no-such-colour} ended with $status"
echo "ok    vexo32 takes the $((count + 1)) values the controls pass at their ends and refuses malformed ones"
