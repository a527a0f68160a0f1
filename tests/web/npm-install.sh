#!/usr/bin/env bash
# Installs the browser tests' npm packages as the lockfile beside this
# script pins them, into FOLDER/node_modules (build/web/npm); does nothing
# when they are there from the same lockfile.
#
#   npm-install.sh FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
folder="$1"
mkdir -p "$folder"
if cmp -s "$here/package-lock.json" "$folder/package-lock.json" && [ -d "$folder/node_modules/puppeteer-core" ]; then
  exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$folder/"
cd "$folder"
npm ci --no-audit --no-fund --loglevel=error
