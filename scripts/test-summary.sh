#!/usr/bin/env bash
# The test command's closing summary: from the JUnit reports that ctest
# writes (ctest --output-junit FILE), how many tests of each build passed,
# failed and were skipped, every skipped test with the reason it gave, and
# every failed test by name.
#
#   scripts/test-summary.sh BUILD=REPORT...
#
# A skipped test's reason is the first line of its output that speaks of a
# skip ("SKIPPED: ...", "skip  ...", "SKIP: ..."), else its last line of
# output. A report that is missing or holds no test counts as a failure:
# that build's tests did not run to the end. Exit status: 0 when every
# build has a report and no test failed, 1 otherwise, 2 on a usage error.
set -uo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: $0 BUILD=REPORT..." >&2
  exit 2
fi

# results REPORT: one line per test, "STATUS<TAB>NAME<TAB>REASON", STATUS
# being passed, failed or skipped. ctest puts each <testcase ...> on one
# line and its output between <system-out> and </system-out>; the output
# is read as text, since a test may print what is no valid XML.
results() {
  awk '
    function unescape(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
      gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
      return s
    }
    function attribute(line, key,    m) {
      if (match(line, " " key "=\"[^\"]*\"")) {
        m = substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
        return unescape(m)
      }
      return ""
    }
    function finish() {
      if (name == "") return
      if (status == "") status = "passed"
      if (status == "skipped" && reason == "") reason = last
      if (status == "skipped" && reason == "") reason = "(the test gave no reason)"
      gsub(/\t/, " ", reason)
      print status "\t" name "\t" reason
      name = ""
    }
    /^[ \t]*<testcase / {
      finish()
      name = attribute($0, "name"); status = ""; reason = ""; last = ""; inout = 0
      if (attribute($0, "status") == "notrun") status = "skipped"
      if (attribute($0, "status") == "fail") status = "failed"
      if (attribute($0, "status") == "disabled") { status = "skipped"; reason = "disabled" }
      next
    }
    name != "" && /^[ \t]*<failure/ && !inout { status = "failed"; next }
    name != "" && /^[ \t]*<skipped/ && !inout { if (status != "failed") status = "skipped"; next }
    name != "" && /<system-out>/ && !inout { inout = 1; sub(/.*<system-out>/, "") }
    inout {
      line = $0
      closes = sub(/<\/system-out>.*/, "", line)
      line = unescape(line)
      gsub(/\r/, "", line)
      sub(/^[ \t]+/, "", line); sub(/[ \t]+$/, "", line)
      if (line != "") {
        last = line
        if (reason == "" && tolower(line) ~ /(^|[^a-z])skip/) reason = line
      }
      if (closes) inout = 0
      next
    }
    /<\/testcase>/ { finish() }
    END { finish() }
  ' "$1"
}

status=0
skipped_lines=()
failed_lines=()
echo
echo "=== summary of the test command"
for pair in "$@"; do
  build="${pair%%=*}" report="${pair#*=}"
  if [ "$build" = "$pair" ] || [ -z "$build" ]; then
    echo "usage: $0 BUILD=REPORT..." >&2
    exit 2
  fi
  if [ ! -s "$report" ]; then
    printf '  %-6s no results: its tests did not run to the end\n' "$build"
    status=1
    continue
  fi
  passed=0 failed=0 skipped=0
  while IFS=$'\t' read -r result name reason; do
    case "$result" in
      passed) passed=$((passed + 1)) ;;
      failed) failed=$((failed + 1)); failed_lines+=("$build  $name") ;;
      skipped) skipped=$((skipped + 1)); skipped_lines+=("$build  $name: $reason") ;;
    esac
  done < <(results "$report")
  if [ $((passed + failed + skipped)) -eq 0 ]; then
    printf '  %-6s no results: its report names no test\n' "$build"
    status=1
    continue
  fi
  printf '  %-6s %d passed, %d failed, %d skipped\n' "$build" "$passed" "$failed" "$skipped"
  [ "$failed" -eq 0 ] || status=1
done
echo "${#skipped_lines[@]} skipped:"
for line in "${skipped_lines[@]}"; do echo "  $line"; done
echo "${#failed_lines[@]} failed:"
for line in "${failed_lines[@]}"; do echo "  $line"; done
exit "$status"
