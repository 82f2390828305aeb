#!/usr/bin/env bash
# Launch time (start to the page's load finished) and memory (RSS and PSS of
# the program and its web processes) of tovena-kiosk, compared with a
# minimal WebKitGTK window loading the same page from web/dist.
#   bench/kiosk.bench.sh [build directory] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-7}
bin=$build/bench/kiosk
if [[ ! -x $bin/tovena-kiosk-bench ]]; then
  echo "bench/kiosk: $bin/tovena-kiosk-bench is missing (is web/ there and built?)" >&2
  exit 1
fi

if [[ "${KIOSK_BENCH_INSIDE:-}" != 1 ]]; then
  exec env KIOSK_BENCH_INSIDE=1 scripts/virtual-display.sh "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config
# Same start-up path as under the supervisor: a descriptor without a core.
export TOVENA_RUNTIME_FILE=$home/runtime.json
echo '{"schemaVersion":1,"core":{"httpUrl":null,"wsUrl":null}}' > "$TOVENA_RUNTIME_FILE"

echo "== tovena-kiosk (embedded, Brotli-compressed web UI)"
"$bin/launch-bench" "$runs" "$bin/tovena-kiosk-bench"
echo "== minimal WebKitGTK window (same page, files from web/dist)"
"$bin/launch-bench" "$runs" "$bin/minimal-webkit" "$PWD/web/dist"

echo "== second start: from exec to its exit after the hand-over (ms)"
"$build/kiosk/tovena-kiosk" >/dev/null 2>&1 &
first=$!
xdotool search --sync --name '^Tovena$' >/dev/null
handovers=()
for _ in $(seq "$runs"); do
  start_ns=$(date +%s%N)
  "$build/kiosk/tovena-kiosk" >/dev/null 2>&1
  handovers+=($(( ($(date +%s%N) - start_ns) / 1000000 )))
done
kill "$first"
wait "$first" 2>/dev/null || true
sorted=$(printf '%s\n' "${handovers[@]}" | sort -n | tr '\n' ' ')
echo "runs: $sorted"
echo "median: $(echo "$sorted" | awk '{print $(int((NF+1)/2))}') ms"
