#!/usr/bin/env bash
# Boots a demo installation in ./demo: the supervisor with the stand-in core
# and the kiosk window as its ui. Without a display it all runs on a virtual
# display (Xvfb). Ctrl+C stops the whole stack.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "$repo/${1:-build}" && pwd)
root="$repo/demo"

mkdir -p "$root/bin" "$root/data/config"
# Commands are split at blanks, so paths with blanks go into small scripts.
cat > "$root/bin/core" <<CORE
#!/bin/sh
exec npm --prefix "$repo/devcore" start --silent
CORE
cat > "$root/bin/ui" <<UI
#!/bin/sh
exec "$build_dir/kiosk/tovena-kiosk"
UI
chmod +x "$root/bin/core" "$root/bin/ui"

cat > "$root/data/config/launcher.env" <<ENV
# Demo installation: every path follows the install root.
TOVENA_CORE_COMMAND={{install_root}}/bin/core
TOVENA_UI_COMMAND={{install_root}}/bin/ui
TOVENA_MIGRATIONS_DIR=$repo/devcore/drizzle
ENV

cat <<INFO
Demo installation in $root
  runtime descriptor: $root/runtime/runtime.json
  logs:               $root/logs/
Stop it with Ctrl+C.
INFO

cd "$root"
export TOVENA_INSTALL_ROOT="$root"
exec "$repo/scripts/virtual-display.sh" --if-needed "$build_dir/supervisor/tovena-supervisor"
