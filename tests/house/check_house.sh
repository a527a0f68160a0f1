#!/usr/bin/env bash
# The house's rules, read from the tree:
#
#   - the core (core/) includes nothing from platform/, fakes/, tests/ or
#     bench/, and no platform header (windows.h, X11, POSIX);
#   - a port header (core/ports/) includes only other port headers;
#   - the web adapters (platform/web/) include, of the tree, only the core,
#     the resource ids, platform/common and themselves; platform/common
#     includes only the core's ports and itself;
#   - the Wayland adapters (platform/wayland/) include, of the tree, only
#     the core, platform/posix, platform/common and themselves, and no X11
#     header: the Wayland saver speaks no X11;
#   - the words of emscripten (emscripten.h, EM_JS, EM_ASM,
#     EMSCRIPTEN_KEEPALIVE) stand only in platform/web/ and tests/web/;
#   - bench/ includes nothing from tests/;
#   - the words of Win32 messages and registry calls (WM_, wParam, lParam,
#     KEY_READ, SYSTEMTIME, HKEY_) stand only in platform/win32/ and in the
#     tests that are Windows programs (they include windows.h), or else in
#     a string or a comment;
#   - no adapter other than the Win32 one defines a Windows error code
#     (ERROR_..., or a constant of the numbers 2, 5 or 234 by such a name);
#   - in platform/posix/ files are opened, renamed, made and removed only
#     by settings_files.cpp, which never follows a link it must not and
#     never blocks on what is no file;
#   - the systemd units (systemd/) start the vexo32 that the build
#     installs, named by CMake, never a path written into them.
#
#   check_house.sh [SOURCE-DIR]
set -uo pipefail
root="${1:-$(dirname "$0")/../..}"
cd "$root" || exit 2

failures=0
fail() {
  echo "house: $*" >&2
  failures=$((failures + 1))
}

# The C++ files under the given folders: those git knows of (tracked, or
# new and not ignored), or every one outside a checkout.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  sources() { git ls-files --cached --others --exclude-standard -- "$@" | grep -E '\.(cpp|h)$'; }
else
  sources() { find "$@" -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's#^\./##'; }
fi
[ -n "$(sources core)" ] || { echo "house: no sources found under $PWD/core" >&2; exit 2; }

# The includes of a file: one target a line, as written between the quotes
# or the angle brackets.
includes() { sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1/p' "$1"; }

for f in $(sources core); do
  while read -r inc; do
    case "$inc" in
      platform/* | fakes/* | tests/* | bench/*) fail "$f includes $inc: the core includes no adapter, fake or test" ;;
      windows.h | windowsx.h | mmsystem.h | commdlg.h | X11/* | unistd.h | fcntl.h | sys/* | pwd.h | dirent.h | \
        poll.h | signal.h | time.h | locale.h | langinfo.h | linux/* | emscripten.h | emscripten/*)
        fail "$f includes <$inc>: the core includes no platform header" ;;
    esac
    case "$f" in
      core/ports/*)
        case "$inc" in
          core/ports/*) ;;
          */*) fail "$f includes $inc: a port header includes only other ports" ;;
        esac
        ;;
    esac
  done < <(includes "$f")
done

for f in $(sources platform/wayland); do
  while read -r inc; do
    case "$inc" in
      core/* | platform/posix/* | platform/common/* | platform/wayland/*) ;;
      X11/*) fail "$f includes <$inc>: the Wayland saver speaks no X11" ;;
      platform/* | fakes/* | tests/* | bench/*)
        fail "$f includes $inc: the Wayland adapters include no other platform's adapter, fake or test" ;;
    esac
  done < <(includes "$f")
done

for f in $(sources platform/web platform/common); do
  while read -r inc; do
    case "$f:$inc" in
      platform/common/*:core/ports/* | platform/common/*:platform/common/*) ;;
      platform/common/*:*/*) fail "$f includes $inc: platform/common includes only the core's ports" ;;
      platform/web/*:core/* | platform/web/*:res/resource_ids.h | platform/web/*:platform/web/* | \
        platform/web/*:platform/common/*) ;;
      platform/web/*:platform/* | platform/web/*:fakes/* | platform/web/*:tests/* | platform/web/*:bench/*)
        fail "$f includes $inc: the web adapters include no other platform's adapter, fake or test" ;;
    esac
  done < <(includes "$f")
done

for f in $(sources bench); do
  while read -r inc; do
    case "$inc" in
      tests/*) fail "$f includes $inc: the benchmarks do not reach into the tests" ;;
    esac
  done < <(includes "$f")
done

# A file's code with its comments and its string and character literals
# blanked, so that a word there does not count.
code_only() {
  sed -E -e 's#//.*$##' -e 's#"([^"\\]|\\.)*"#""#g' -e "s#'([^'\\\\]|\\\\.)*'#''#g" "$1" |
    awk 'BEGIN { c = 0 } {
      line = $0; out = ""
      while (length(line) > 0) {
        if (c) { i = index(line, "*/"); if (i == 0) { line = "" } else { line = substr(line, i + 2); c = 0 } }
        else { i = index(line, "/*"); if (i == 0) { out = out line; line = "" } else { out = out substr(line, 1, i - 1); line = substr(line, i + 2); c = 1 } }
      }
      print out
    }'
}

# forbid_words MESSAGE PATTERN FILE...: a failure for each line of code in
# the files that matches the pattern (an extended regular expression).
forbid_words() {
  local message="$1" pattern="$2" f hits hit
  shift 2
  for f in "$@"; do
    hits="$(code_only "$f" | grep -n -E "$pattern")" || continue
    while IFS= read -r hit; do fail "$f:${hit%%:*}: $message: ${hit#*:}"; done <<<"$hits"
  done
}

# The Windows programs among the tests (the Wine tier's, the end-to-end
# tests' tools) are Win32's own.
win32_word_files=()
for f in $(sources . | grep -v '^platform/win32/'); do
  case "$f" in tests/*) includes "$f" | grep -qx 'windows.h' && continue ;; esac
  win32_word_files+=("$f")
done
forbid_words "a word of Win32 outside platform/win32" \
  '\bWM_[A-Z]|\bwParam\b|\blParam\b|\bKEY_READ\b|\bSYSTEMTIME\b|\bHKEY_[A-Z]' "${win32_word_files[@]}"

# shellcheck disable=SC2046  # one file a word: the tree's paths hold no blanks
forbid_words "a word of emscripten outside platform/web" \
  '\bEM_JS\b|\bEM_ASM|\bEMSCRIPTEN_KEEPALIVE\b|emscripten\.h' \
  $(sources . | grep -v -e '^platform/web/' -e '^tests/web/')

# shellcheck disable=SC2046
forbid_words "a Windows error code outside platform/win32" \
  '\bERROR_[A-Z_]+\b|\bk(FileNotFound|AccessDenied|WriteFault|MoreData)\b' \
  $(sources platform | grep -v '^platform/win32/')

# shellcheck disable=SC2046
forbid_words "a file call outside settings_files.cpp" \
  '\b(f?open|openat|creat|rename|renameat2?|realpath|mkdir|unlink|unlinkat|mkostemp|mkstemp)[[:space:]]*\(' \
  $(sources platform/posix | grep -v '^platform/posix/settings_files\.cpp$')

for f in systemd/*.service* systemd/*.timer; do
  [ -e "$f" ] || continue
  while IFS= read -r line; do
    case "$line" in
      ExecStart=@VEXO32_FINETUNE_COMMAND@\ *) ;;
      *) fail "$f: $line: the command is the one CMake names (@VEXO32_FINETUNE_COMMAND@)" ;;
    esac
  done < <(grep -E '^Exec[A-Za-z]*=' "$f")
done

if [ "$failures" -gt 0 ]; then
  echo "house: $failures rule(s) broken" >&2
  exit 1
fi
echo "house: the core includes no adapter, the ports no adapter, bench/ no test; Win32's words stay in platform/win32, emscripten's in platform/web;"
echo "house: POSIX file calls only in settings_files.cpp; the systemd units start the vexo32 CMake names"
