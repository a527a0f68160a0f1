#!/usr/bin/env bash
# bench/sizes.sh writes BENCHMARKS.md's table of sizes from the build: on a
# tree of its own (a program built here, a small site, no Windows builds)
# the table gives the stripped program's size and the site's transfer as
# they are, says "not built" where nothing is built (no figure of an
# earlier build stays), replaces only what stands between its two marker
# lines, and leaves a file without them as it is, with status 2.
#
#   sizes_test.sh BENCH-SIZES
set -uo pipefail
sizes="$1"
work="$(mktemp -d)"
export GIT_CEILING_DIRECTORIES="$work"  # the tree is no checkout, wherever the temporary folder is
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

root="$work/tree with blanks"
mkdir -p "$root/build/linux" "$root/build/web/site"
echo 9.8.7 >"$root/VERSION"
printf 'int main(void) { return 0; }\n' >"$work/main.c"
cc -g -o "$root/build/linux/vexo32" "$work/main.c" || { echo "no C compiler" >&2; exit 1; }
strip -o "$work/stripped" "$root/build/linux/vexo32"
program="$(stat -c %s "$work/stripped")"
[ "$program" -lt "$(stat -c %s "$root/build/linux/vexo32")" ] || fail "the test's program has nothing to strip"
raw=0
zipped=0
for f in index.html site.css clock.js vexo32.js vexo32.wasm sw.js manifest.webmanifest icon-32.png; do
  head -c $((1000 + ${#f} * 37)) /dev/urandom >"$root/build/web/site/$f"
  raw=$((raw + $(stat -c %s "$root/build/web/site/$f")))
  zipped=$((zipped + $(gzip -6 -c "$root/build/web/site/$f" | wc -c)))
done
# The figures as the table writes them: 12345 as 12,345.
commas() { echo "$1" | sed -E ':a; s/([0-9])([0-9]{3})($|[^0-9])/\1,\2\3/; ta'; }

doc="$work/BENCHMARKS.md"
{
  printf '# Benchmarks\n\nText before, kept byte for byte: 45,568 bytes in a note of its day.\n\n'
  printf '<!-- sizes: written by bench/run.sh --only sizes; not edited by hand -->\n'
  printf '| `Vexo32.scr`, 32-bit, stripped | 45,568 bytes (44.5 KiB) | under 64 KB |\n'
  printf '<!-- end of sizes -->\n\nText after, kept too.\n'
} >"$doc"
head -n 5 "$doc" >"$work/before"
tail -n 3 "$doc" >"$work/after"

for run in 1 2; do
  bash "$sizes" "$root" --write "$doc" >"$work/out" 2>"$work/err" || fail "run $run: status $?: $(cat "$work/err")"
  table="$(sed -n '/^<!-- sizes:/,/^<!-- end of sizes -->$/p' "$doc")"
  cmp -s <(head -n 5 "$doc") "$work/before" || fail "run $run: the text before the table changed"
  cmp -s <(tail -n 3 "$doc") "$work/after" || fail "run $run: the text after the table changed"
  expect() {
    grep -qF -- "$1" <<<"$table" || fail "run $run: the table lacks '$1':"$'\n'"$table"
  }
  expect "| \`vexo32\`, the native X11 saver, stripped (the C++ runtime linked in) | $(commas "$program") bytes"
  expect "| \`Vexo32.scr\`, 32-bit, stripped | not built | under 64 KB |"
  expect "| \`Vexo32.scr\`, 64-bit, stripped | not built |"
  expect "$(commas "$zipped") bytes ("
  expect "; $(commas "$raw") as they are)"
  expect "from the build of a tree without git (version 9.8.7)"
  grep -q '45,568' <<<"$table" && fail "run $run: a figure of an earlier build stayed in the table"
  [ "$(grep -c '^<!-- sizes:' "$doc")" -eq 1 ] && [ "$(grep -c -x '<!-- end of sizes -->' "$doc")" -eq 1 ] ||
    fail "run $run: the markers are not there once each"
  grep -qF "$(commas "$program") bytes" "$work/out" || fail "run $run: the table is not on stdout too"
done

# Without a table to replace, nothing changes.
for text in 'no markers at all' $'<!-- end of sizes -->\n<!-- sizes: backwards -->'; do
  printf '%s\n' "$text" >"$work/plain.md"
  cp "$work/plain.md" "$work/plain.before"
  bash "$sizes" "$root" --write "$work/plain.md" >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "a file without its table: status $status"
  grep -q 'has no table of sizes' "$work/err" || fail "a file without its table: said '$(cat "$work/err")'"
  cmp -s "$work/plain.md" "$work/plain.before" || fail "a file without its table was changed"
done
[ -z "$(find "$work" -maxdepth 1 -name 'plain.md.*')" ] || fail "a temporary file was left beside the document"

if [ "$failures" -eq 0 ]; then echo "ok    bench/sizes.sh writes the build's sizes and nothing else"; fi
[ "$failures" -eq 0 ]
