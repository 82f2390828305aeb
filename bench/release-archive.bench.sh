#!/usr/bin/env bash
# Verification and extraction of a 200 MB release archive by the kiosk's
# updater: SHA-256 throughput against sha256sum, and extraction time against
# unzip, on the same archive, warm page cache, best of several runs.
#   bench/release-archive.bench.sh [build directory] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-5}
bench=$build/bench/tovena_release_archive_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# About 200 MB of archive: incompressible files (binaries, models) and
# compressible ones (scripts, assets), deflated as a release build would be.
src=$work/src/versions/9.9.9
mkdir -p "$src/bin" "$src/web"
for i in $(seq 100); do head -c 2000000 /dev/urandom > "$src/bin/blob$i"; done
for i in $(seq 300); do
  seq "$((i * 1000))" "$((i * 1000 + 6000))" | sed 's/$/ lorem ipsum dolor sit amet/' > "$src/web/asset$i.js"
done
echo '{"version": "9.9.9"}' > "$src/manifest.json"
(cd "$work/src" && zip -qr -6 "$work/release.zip" versions)
archive=$work/release.zip
size=$(stat -c %s "$archive")
unpacked=$(du -sb "$work/src" | cut -f1)
printf 'archive: %d MB (%d files, %d MB unpacked)\n' $((size / 1000000)) "$(find "$work/src" -type f | wc -l)" $((unpacked / 1000000))

# Best wall time in ms of `runs` runs of the command; `prepare` runs before each.
best_ms() {
  local prepare=$1
  shift
  local best=
  for _ in $(seq "$runs"); do
    eval "$prepare"
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    local ms=$(((end - start) / 1000000))
    if [[ -z $best || $ms -lt $best ]]; then best=$ms; fi
  done
  echo "$best"
}
mbps() { awk -v b="$1" -v ms="$2" 'BEGIN { printf "%.0f", b / 1e6 / (ms / 1000) }'; }

cat "$archive" > /dev/null
[[ $("$bench" sha256 "$archive") == $(sha256sum "$archive" | cut -d' ' -f1) ]] || { echo "digests differ" >&2; exit 1; }
ours=$(best_ms : "$bench" sha256 "$archive")
small=$(best_ms : "$bench" sha256-8k "$archive")
tool=$(best_ms : sha256sum "$archive")
echo "== SHA-256 of the archive"
printf '%-34s %6d ms  %5s MB/s\n' "updater (128 KiB reads)" "$ours" "$(mbps "$size" "$ours")"
printf '%-34s %6d ms  %5s MB/s\n' "same hasher, 8 KiB reads" "$small" "$(mbps "$size" "$small")"
printf '%-34s %6d ms  %5s MB/s\n' "sha256sum" "$tool" "$(mbps "$size" "$tool")"

out=$work/out
ours=$(best_ms 'rm -rf "$out"' "$bench" extract "$archive" "$out")
diff -r "$work/src/versions" "$out/versions" > /dev/null || { echo "extraction differs" >&2; exit 1; }
tool=$(best_ms 'rm -rf "$out"' unzip -qo "$archive" -d "$out")
echo "== extraction into an empty folder"
printf '%-34s %6d ms  %5s MB/s unpacked\n' "updater (extract_zip_safe)" "$ours" "$(mbps "$unpacked" "$ours")"
printf '%-34s %6d ms  %5s MB/s unpacked\n' "unzip" "$tool" "$(mbps "$unpacked" "$tool")"
