#!/usr/bin/env bash
# Configures and builds the given presets (linux, win32, win64 and web by
# default). With both Windows builds among them it then makes
# build/Vexo32-Setup.exe and build/Vexo32-VERSION.zip from them
# (installer/package.sh); the web build leaves its site in build/web/site.
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ "${#presets[@]}" -gt 0 ] || presets=(linux win32 win64 web)
jobs="$(nproc 2>/dev/null || echo 2)"
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

if [[ " ${presets[*]} " == *" win32 "* && " ${presets[*]} " == *" win64 "* ]]; then
  installer/package.sh build/win32 build/win64 build
fi
