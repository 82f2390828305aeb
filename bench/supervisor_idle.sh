#!/usr/bin/env bash
# Idle cost of the main loop: a supervisor watching three children (core,
# agent, ui) for a period; its CPU time and system calls per pass.
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
seconds=${SECONDS_TO_WATCH:-60}
root=$(mktemp -d)
trap 'kill -INT $pid 2>/dev/null; rm -rf "$root"' EXIT
cd "$root"
TOVENA_INSTALL_ROOT="$root" TOVENA_SKIP_MIGRATIONS=1 TOVENA_CORE_COMMAND="$build_dir/supervisor/tovena_fake_core" \
  TOVENA_CORE_PREFERRED_PORT=0 TOVENA_AGENT_COMMAND="sleep 100000" TOVENA_UI_COMMAND="sleep 100000" \
  "$build_dir/supervisor/tovena-supervisor" >/dev/null 2>&1 &
pid=$!
until grep -q 'bootstrap finished Tovena ist bereit.' logs/supervisor.log.jsonl 2>/dev/null; do sleep 0.05; done
sleep 1
ticks=$(getconf CLK_TCK)
# CPU first, untraced (ptrace would add its own cost); then the system calls.
cpu_before=$(awk '{print $14 + $15}' /proc/$pid/stat)
sleep "$seconds"
cpu_after=$(awk '{print $14 + $15}' /proc/$pid/stat)
# Only the main thread runs the loop; the log writers sleep in read().
strace -c -q -p "$pid" -o "$root/strace.txt" &
tracer=$!
sleep "$seconds"
kill -INT "$tracer"
wait "$tracer" 2>/dev/null || true
passes=$((seconds * 2))
calls=$(awk '/total/ {print $4}' "$root/strace.txt")
echo "watched for $seconds s (about $passes passes of the main loop)"
echo "supervisor CPU time: $(( (cpu_after - cpu_before) * 1000 / ticks )) ms"
echo "system calls of the main thread: $calls, about $(( calls / passes )) per pass"
sed -n '1,12p' "$root/strace.txt"
