#!/usr/bin/env bash
# Installs what building, running and testing Tovena need on Debian 12, and
# nothing when everything is already there (a second run is quick).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config ninja-build
  libgtest-dev libgmock-dev
  libsqlite3-dev libssl-dev libcurl4-openssl-dev ca-certificates
  nlohmann-json3-dev libarchive-dev libbrotli-dev libzstd-dev zlib1g-dev libbz2-dev liblzma-dev
  libwebkit2gtk-4.1-dev libgl1-mesa-dri
  xvfb xauth openbox x11-utils xdotool imagemagick dbus dbus-x11
  chromium unzip zip sqlite3 util-linux procps psmisc strace openssl
  python3  # node-gyp builds better-sqlite3 for the migration interoperability test
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! command -v node >/dev/null || ! node -e 'process.exit(+process.versions.node.split(".")[0] >= 20 ? 0 : 1)'; then
  echo "setup: Node.js 20 or newer is required (found: $(node --version 2>/dev/null || echo none))" >&2
  exit 1
fi

# npm packages from the committed lock files; skipped while node_modules was
# installed from the same lock file.
for dir in web devcore bench supervisor/tests/drizzle-interop; do
  [ -f "$dir/package-lock.json" ] || continue
  want=$(sha256sum "$dir/package-lock.json" | cut -d' ' -f1)
  have=$(cat "$dir/node_modules/.tovena-lock-sha256" 2>/dev/null || true)
  if [ "$want" != "$have" ]; then
    echo "setup: npm ci in $dir"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    echo "$want" > "$dir/node_modules/.tovena-lock-sha256"
  fi
done
