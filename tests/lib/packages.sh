# Shared by the tests of the Debian packages, which source it.

# description_problem DEB SOURCE-DIR: what is wrong with the package's
# long description, or nothing: it must be debian/control's, as text
# (no line that a CMake list would have begun with ';').
description_problem() {
  local description
  description="$(dpkg-deb -f "$1" Description)"
  if grep -q '^ *;' <<<"$description"; then
    printf 'the description holds lines that start with ";":\n%s\n' "$description"
  elif [ "$description" != "$(sed -n '/^Description: /,/^$/p' "$2/debian/control" | sed 's/^Description: //')" ]; then
    printf 'the description is not debian/control'"'"'s:\n%s\n' "$description"
  fi
}
