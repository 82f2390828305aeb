#!/usr/bin/env bash
# Runs every benchmark; each prints its own figures.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
echo "== supervisor start-up";          bash bench/supervisor_startup.sh "$build_dir"
echo "== child-output capture";         "$build_dir/bench/tovena_log_capture_bench" 1000000
echo "== hostile input sizes";        "$build_dir/bench/tovena_input_bounds_bench" 50000
echo "== idle main loop";               bash bench/supervisor_idle.sh "$build_dir"
echo "== web bundle size";              node bench/web-bundle-size.mjs
for extra in bench/*.bench.sh; do
  [ -e "$extra" ] || continue
  echo "== $(basename "$extra" .bench.sh)"
  bash "$extra" "$build_dir"
done
