# Shared by the tests that give a copy of the tree another version, which
# source it.

# copy_tree SOURCE-DIR DEST: the files of the tree, without its builds,
# downloads and git, into DEST (made).
copy_tree() {
  mkdir -p "$2"
  (cd "$1" && tar -c --exclude=./build --exclude=./dist --exclude='./.dist-*' --exclude=./.git .) |
    tar -x -C "$2"
}

# next_version VERSION: the next minor version (1.2.0 gives 1.3.0).
next_version() {
  local major minor
  IFS=. read -r major minor _ <<<"$1"
  echo "$major.$((minor + 1)).0"
}

# add_changelog_entry TREE VERSION: an entry for VERSION on top of TREE's
# CHANGELOG.md, dated 2027-01-02.
add_changelog_entry() {
  local file="$1/CHANGELOG.md"
  awk -v version="$2" '
    !done && /^## / { print "## " version " (2027-01-02)\n\n- What a test gave this version.\n"; done = 1 }
    { print }' "$file" >"$file.new"
  mv "$file.new" "$file"
}

# bump_version TREE VERSION: TREE at VERSION, as a release of it is made:
# VERSION, its entry in CHANGELOG.md and debian/changelog made from it.
bump_version() {
  echo "$2" >"$1/VERSION"
  add_changelog_entry "$1" "$2"
  "$1/scripts/debian-changelog.sh"
}
