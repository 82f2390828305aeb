#!/usr/bin/env bash
# Navigation to the first rendered route of the web UI in headless Chromium,
# and the JavaScript transferred for it.
#   bench/web-first-route.bench.sh [build directory] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${2:-10}
[[ -f web/dist/index.html ]] || npm --prefix web run build --silent
root=$PWD
# tsx comes from the stand-in core's packages, playwright-core from the web UI's.
cd devcore && exec node --import tsx "$root/bench/web-first-route.mts" "$runs"
