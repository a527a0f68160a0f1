#!/usr/bin/env bash
# Makes a zip that is the same byte for byte whoever makes it when: its
# entries in a fixed order, each dated by the commit (SOURCE_DATE_EPOCH,
# scripts/source-date-epoch.sh), read or read and run by everyone, with no
# folder entries and no extra fields (owner, dates in other forms).
#
#   scripts/reproducible-zip.sh ZIP DIR [ENTRY...]
#
# The ENTRYs are paths of files under DIR, in the zip in that order; without
# them every file under DIR, in the order of their names (bytewise). The
# files in DIR are left as they are: the zip is made from copies. ZIP is
# written whole or not at all.
set -euo pipefail

if [ "$#" -lt 2 ] || [ ! -d "$2" ]; then
  echo "usage: $0 ZIP DIR [ENTRY...]" >&2
  exit 2
fi
zip="$(realpath -m "$1")" dir="$2"
shift 2
epoch="${SOURCE_DATE_EPOCH:-$("$(dirname "$0")/source-date-epoch.sh")}"
entries=("$@")
if [ "${#entries[@]}" -eq 0 ]; then
  mapfile -t entries < <(cd "$dir" && find . -type f -printf '%P\n' | LC_ALL=C sort)
fi
if [ "${#entries[@]}" -eq 0 ]; then
  echo "reproducible-zip: no files under $dir" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-zip.XXXXXX")"
part="$(dirname "$zip")/.$(basename "$zip").part$$"  # beside ZIP, which it becomes by a rename
trap 'rm -rf "$work" "$part"' EXIT
for entry in "${entries[@]}"; do
  if [ ! -f "$dir/$entry" ]; then
    echo "reproducible-zip: $dir/$entry is not a file" >&2
    exit 1
  fi
  mkdir -p "$work/tree/$(dirname "$entry")"
  cp "$dir/$entry" "$work/tree/$entry"
  if [ -x "$dir/$entry" ]; then chmod 755 "$work/tree/$entry"; else chmod 644 "$work/tree/$entry"; fi
  touch -h -d "@$epoch" "$work/tree/$entry"
done
# zip keeps local times: in UTC they are the same for every builder.
rm -f "$part"
(cd "$work/tree" && TZ=UTC0 zip -q -X -D -9 "$part" "${entries[@]}")
mv -f "$part" "$zip"
