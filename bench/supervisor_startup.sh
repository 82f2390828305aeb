#!/usr/bin/env bash
# Time from exec to "Tovena ist bereit." with a core that is ready at once,
# and the supervisor's peak RSS, over several runs.
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
runs=${RUNS:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

times=()
rss=()
for i in $(seq "$runs"); do
  root="$work/run$i"
  mkdir -p "$root"
  cd "$root"
  start_ns=$(date +%s%N)
  TOVENA_INSTALL_ROOT="$root" TOVENA_SKIP_MIGRATIONS=1 TOVENA_CORE_COMMAND="$build_dir/supervisor/tovena_fake_core" \
    TOVENA_CORE_PREFERRED_PORT=0 "$build_dir/supervisor/tovena-supervisor" >/dev/null 2>&1 &
  pid=$!
  until grep -q 'bootstrap finished Tovena ist bereit.' logs/supervisor.log.jsonl 2>/dev/null; do sleep 0.005; done
  ready_at=$(grep 'bootstrap finished Tovena ist bereit.' logs/supervisor.log.jsonl | sed 's/.*"timestamp":"\([^"]*\)".*/\1/')
  ready_ns=$(date -d "$ready_at" +%s%N)
  times+=($(( (ready_ns - start_ns) / 1000000 )))
  rss+=($(awk '/VmHWM/ {print $2}' /proc/$pid/status))
  kill -INT "$pid"
  wait "$pid" || true
done
sorted_times=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
sorted_rss=$(printf '%s\n' "${rss[@]}" | sort -n | tr '\n' ' ')
median() { echo "$1" | awk '{print $(int((NF+1)/2))}'; }
echo "exec to ready (ms), $runs runs: $sorted_times"
echo "median exec to ready: $(median "$sorted_times") ms"
echo "peak RSS of the supervisor (KiB): $sorted_rss"
echo "median peak RSS: $(median "$sorted_rss") KiB"
