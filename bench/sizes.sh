#!/usr/bin/env bash
# The sizes of what the builds under ROOT/build made, as BENCHMARKS.md's
# table of sizes: the stripped savers (build/win32/Vexo32.scr,
# build/win64/Vexo32.scr, build/linux/vexo32) and what the web site
# (build/web/site) sends for the clock page, as it is and gzipped as a
# static server sends it. A file that is not built says so, so that no
# figure of an earlier build stays in the table.
#
#   bench/sizes.sh ROOT                 the table on stdout
#   bench/sizes.sh ROOT --write FILE    the table in place of the one in FILE
#
# In FILE the table stands between a line that begins with
# "<!-- sizes:" and the line "<!-- end of sizes -->"; everything around
# them stays byte for byte. A FILE without both lines, in that order, is
# left as it is: status 2. Run by bench/run.sh --only sizes.
set -euo pipefail
refuse() { echo "bench/sizes.sh: $*" >&2; exit 2; }
[ "$#" -ge 1 ] || refuse "usage: bench/sizes.sh ROOT [--write FILE]"
root="$1"
shift
target=""
if [ "$#" -gt 0 ]; then
  [ "$1" = --write ] && [ "$#" -eq 2 ] || refuse "usage: bench/sizes.sh ROOT [--write FILE]"
  target="$2"
fi

# The clock page's files, as bench/run.sh --only web counts them.
page_files=(index.html site.css clock.js vexo32.js vexo32.wasm sw.js manifest.webmanifest icon-32.png)

# 52736 as 52,736.
grouped() {
  local n="$1" out=""
  while [ "${#n}" -gt 3 ]; do
    out=",${n: -3}$out"
    n="${n:0:${#n}-3}"
  done
  echo "$n$out"
}
kib() { awk -v b="$1" 'BEGIN {printf "%.1f", b / 1024}'; }

# The stripped size of a built program, or why there is none.
stripped() {
  local tool="$1" file="$2" tmp size
  [ -f "$file" ] || { echo "not built"; return; }
  tmp="$(mktemp)"
  if ! "$tool" -o "$tmp" "$file" 2>/dev/null; then
    rm -f "$tmp"
    echo "cannot be stripped by $tool"
    return
  fi
  size="$(stat -c %s "$tmp")"
  rm -f "$tmp"
  echo "$(grouped "$size") bytes ($(kib "$size") KiB)"
}

table() {
  local commit="" version="" f raw=0 zipped=0 missing=() wasm=""
  if git -C "$root" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    commit="$(git -C "$root" rev-parse --short HEAD)"
    [ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] || commit="$commit with changes not committed"
  fi
  [ -f "$root/VERSION" ] && version="$(tr -d '\n' <"$root/VERSION")"
  echo "Measured $(date -u +%Y-%m-%d) from the build of ${commit:-a tree without git}${version:+ (version $version)}:"
  echo
  echo "| file | size | target |"
  echo "|---|---|---|"
  echo "| \`Vexo32.scr\`, 32-bit, stripped | $(stripped i686-w64-mingw32-strip "$root/build/win32/Vexo32.scr") | under 64 KB |"
  echo "| \`Vexo32.scr\`, 64-bit, stripped | $(stripped x86_64-w64-mingw32-strip "$root/build/win64/Vexo32.scr") | |"
  echo "| \`vexo32\`, the native X11 saver, stripped (the C++ runtime linked in) | $(stripped strip "$root/build/linux/vexo32") | |"
  for f in "${page_files[@]}"; do
    if [ -f "$root/build/web/site/$f" ]; then
      raw=$((raw + $(stat -c %s "$root/build/web/site/$f")))
      zipped=$((zipped + $(gzip -6 -c "$root/build/web/site/$f" | wc -c)))
    else
      missing+=("$f")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "| the clock page's transfer, gzipped | not built (no ${missing[*]}) | |"
  else
    wasm="$root/build/web/site/vexo32.wasm"
    echo "| the clock page's transfer (${page_files[*]}), gzipped as a static server sends them (\`gzip -6\`) | $(grouped "$zipped") bytes ($(kib "$zipped") KiB; $(grouped "$raw") as they are) | |"
    echo "| of it \`vexo32.wasm\`, the core and the browser's adapters | $(grouped "$(gzip -6 -c "$wasm" | wc -c)") bytes gzipped ($(grouped "$(stat -c %s "$wasm")") as it is) | |"
  fi
}

if [ -z "$target" ]; then
  table
  exit 0
fi

[ -f "$target" ] || refuse "$target: no such file"
begin="$(grep -n -m1 '^<!-- sizes:' "$target" | cut -d: -f1 || true)"
end="$(grep -n -m1 -x '<!-- end of sizes -->' "$target" | cut -d: -f1 || true)"
if [ -z "$begin" ] || [ -z "$end" ] || [ "$end" -le "$begin" ]; then
  refuse "$target has no table of sizes to replace (a line '<!-- sizes: ...' and, after it, '<!-- end of sizes -->'): left as it is"
fi
rows="$(table)"
tmp="$(mktemp "$target.XXXXXX")"
trap 'rm -f "$tmp"' EXIT
{
  head -n "$begin" "$target"
  printf '%s\n' "$rows"
  tail -n "+$end" "$target"
} >"$tmp"
chmod --reference="$target" "$tmp"
mv "$tmp" "$target"
trap - EXIT
printf '%s\n' "$rows"
