#!/usr/bin/env bash
# Runs every test suite, prints each runner's summary line at the end and
# fails when any suite failed.
set -uo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
# Plain text: the summary lines are read by people and by grep.
export NO_COLOR=1 FORCE_COLOR=0
summaries=()
failed=0

run_suite() {
  local name=$1 pattern=$2
  shift 2
  local log
  log=$(mktemp)
  echo "=== $name"
  "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local summary
  summary=$(grep -E "$pattern" "$log" | tail -n 1)
  summaries+=("$name: ${summary:-no summary} (exit $status)")
  ((status == 0)) || failed=1
  rm -f "$log"
}

run_suite "ctest" 'tests passed|No tests were found' \
  ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300

for dir in web devcore; do
  if [ -f "$dir/package.json" ] && grep -q '"test"' "$dir/package.json"; then
    run_suite "$dir" 'Tests +[0-9]+|passed|failed' npm --prefix "$dir" test --silent
  fi
done

if [ -f web/package.json ] && grep -q '"test:browser"' web/package.json; then
  run_suite "playwright" '[0-9]+ (passed|failed)' npm --prefix web run test:browser --silent
fi

echo
echo "=== summary"
printf '%s\n' "${summaries[@]}"
exit $failed
