#!/usr/bin/env bash
# Launch time (start to the page's load finished) and memory (RSS and PSS of
# the program and its web processes) of tovena-kiosk, compared with a
# minimal WebKitGTK window loading the same page from web/dist.
#   bench/kiosk.bench.sh [build directory] [runs]
# To compare with an older build in the same sitting, name its bench
# programs' directory (tovena-kiosk-bench) in BEFORE_BENCH and its web UI's
# dist in BEFORE_DIST: the old and new programs then start in turns.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-7}
bin=$build/bench/kiosk
if [[ ! -x $bin/tovena-kiosk-bench ]]; then
  echo "bench/kiosk: $bin/tovena-kiosk-bench is missing (is web/ there and built?)" >&2
  exit 1
fi
before_bench=${BEFORE_BENCH:+$(realpath "$BEFORE_BENCH")}
before_dist=${BEFORE_DIST:+$(realpath "$BEFORE_DIST")}
if [[ -n $before_bench && ( ! -x $before_bench/tovena-kiosk-bench || -z $before_dist ) ]]; then
  echo "bench/kiosk: BEFORE_BENCH needs \$BEFORE_BENCH/tovena-kiosk-bench and BEFORE_DIST" >&2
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

if [[ -z $before_bench ]]; then
  echo "== tovena-kiosk (embedded, Brotli-compressed web UI)"
  "$bin/launch-bench" "$runs" "$bin/tovena-kiosk-bench"
  echo "== minimal WebKitGTK window (same page, files from web/dist)"
  "$bin/launch-bench" "$runs" "$bin/minimal-webkit" "$PWD/web/dist"
else
  echo "== in turns: tovena-kiosk now and before, the minimal WebKitGTK window on each one's web/dist"
  "$bin/launch-bench" "$runs" "$bin/tovena-kiosk-bench" -- "$before_bench/tovena-kiosk-bench" \
    -- "$bin/minimal-webkit" "$PWD/web/dist" -- "$bin/minimal-webkit" "$before_dist"
fi

# From exec to the second start's exit after it has handed over to the first.
handover() {
  local program=$1
  "$program" >/dev/null 2>&1 &
  local first=$!
  xdotool search --sync --name '^Tovena$' >/dev/null
  local handovers=()
  for _ in $(seq "$runs"); do
    local start_ns
    start_ns=$(date +%s%N)
    "$program" >/dev/null 2>&1
    handovers+=($(( ($(date +%s%N) - start_ns) / 1000000 )))
  done
  kill "$first"
  wait "$first" 2>/dev/null || true
  # Let the web processes end and the session bus release the name.
  sleep 1
  local sorted
  sorted=$(printf '%s\n' "${handovers[@]}" | sort -n | tr '\n' ' ')
  echo "runs: $sorted"
  echo "median: $(echo "$sorted" | awk '{print $(int((NF+1)/2))}') ms"
}

echo "== second start: from exec to its exit after the hand-over (ms)"
handover "$build/kiosk/tovena-kiosk"
if [[ -n $before_bench ]]; then
  echo "== second start, before"
  handover "$before_bench/tovena-kiosk-bench"
fi
