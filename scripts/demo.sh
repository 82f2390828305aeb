#!/usr/bin/env bash
# Boots a demo installation under ./demo.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "demo: the supervisor is not built yet; nothing to boot." >&2
exit 1
