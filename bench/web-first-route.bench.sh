#!/usr/bin/env bash
# The kiosk home's first screen in headless Chromium: cards and avatars on
# screen, and the JavaScript loaded for them.
#   bench/web-first-route.bench.sh [build directory] [runs]
# WEB_DIST names the build output to serve (default web/dist, built when
# missing); several directories separated by ":" are measured in turns, for
# example WEB_DIST=/path/to/old/dist:web/dist to compare two builds.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${2:-10}
IFS=: read -r -a dists <<<"${WEB_DIST:-web/dist}"
for dist in "${dists[@]}"; do
  if [[ ! -f $dist/index.html ]]; then
    if [[ $(realpath -m "$dist") == $(realpath -m web/dist) ]]; then
      npm --prefix web run build --silent
    else
      echo "web-first-route: $dist/index.html is missing" >&2
      exit 1
    fi
  fi
done
abs=()
for dist in "${dists[@]}"; do abs+=("$(realpath "$dist")"); done
root=$PWD
# tsx comes from the stand-in core's packages, playwright-core from the web UI's.
cd devcore && exec node --import tsx "$root/bench/web-first-route.mts" "$runs" "${abs[@]}"
