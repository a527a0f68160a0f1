# Shared by the tests that build the commit at hand again elsewhere (the
# portable and reproducibility tests), which source it.

# checkout_commit DIR: prints the commit checked out at DIR, which must be
# the top of its own git checkout (a source archive unpacked inside another
# repository is none); fails where it is not. Says on standard output
# when DIR has changes not committed: they are not what gets tested.
checkout_commit() {
  local dir="$1" top commit
  top="$(git -C "$dir" rev-parse --show-toplevel 2>/dev/null)" || return 1
  [ "$(cd "$top" && pwd -P)" = "$(cd "$dir" && pwd -P)" ] || return 1
  commit="$(git -C "$dir" rev-parse --verify -q HEAD 2>/dev/null)" || return 1
  if [ -n "$(git -C "$dir" status --porcelain --untracked-files=no)" ]; then
    echo "note: $dir has changes that are not committed; the test builds commit $commit" >&2
  fi
  echo "$commit"
}
