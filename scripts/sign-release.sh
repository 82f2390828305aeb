#!/usr/bin/env bash
# Signs a release for the kiosk's own updater.
#
#   scripts/sign-release.sh <private key.pem> <version> <asset>...
#       writes, beside the first asset: <asset>.sha256 for every asset,
#       tovena-release-manifest.json (the version and every asset's name and
#       SHA-256) and tovena-release-manifest.json.sig (the Ed25519 signature
#       of the manifest's bytes, in Base64). Upload all of them to the
#       release whose tag is <version> or v<version>.
#   scripts/sign-release.sh --public-key <private key.pem>
#       prints the public key in Base64, the value of "publicKeyBase64" in
#       data/config/update.json.
#
# A key is made once with: openssl genpkey -algorithm ed25519 -out release-signing.pem
set -euo pipefail

usage() {
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

public_key_base64() {
  # The DER form of an Ed25519 public key ends with the 32 raw key bytes.
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | base64 -w0
}

# A name goes into the manifest as a JSON string without escaping, and the
# shell takes it as one file name: refuse anything else.
check_name() {
  local what=$1 name=$2
  if [[ -z $name || $name == . || $name == .. || $name == */* || $name == *\\* || $name == *\"* ||
        $name =~ [[:cntrl:]] ]]; then
    echo "sign-release: $what \"$name\" cannot be a file name" >&2
    exit 1
  fi
}

[[ $# -ge 1 ]] || usage
if [[ $1 == --public-key ]]; then
  [[ $# -eq 2 ]] || usage
  public_key_base64 "$2"
  echo
  exit 0
fi
[[ $# -ge 3 ]] || usage

key=$1
version=$2
shift 2
# The shell takes the version from the tag without its leading "v"s.
while [[ $version == v* ]]; do version=${version#v}; done
check_name version "$version"

out=$(dirname "$1")
manifest=$out/tovena-release-manifest.json
entries=()
for asset in "$@"; do
  [[ -f $asset ]] || { echo "sign-release: $asset is not a file" >&2; exit 1; }
  name=$(basename "$asset")
  check_name asset "$name"
  digest=$(sha256sum "$asset" | cut -d' ' -f1)
  printf '%s  %s\n' "$digest" "$name" > "$out/$name.sha256"
  entries+=("    {\"name\": \"$name\", \"sha256\": \"$digest\"}")
done

{
  printf '{\n  "version": "%s",\n  "assets": [\n' "$version"
  for ((i = 0; i < ${#entries[@]}; i++)); do
    printf '%s%s\n' "${entries[i]}" "$( ((i + 1 < ${#entries[@]})) && echo ,)"
  done
  printf '  ]\n}\n'
} > "$manifest"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
openssl pkeyutl -sign -rawin -inkey "$key" -in "$manifest" -out "$work/signature"
openssl pkey -in "$key" -pubout -out "$work/public.pem"
openssl pkeyutl -verify -rawin -pubin -inkey "$work/public.pem" -in "$manifest" -sigfile "$work/signature" >/dev/null
base64 -w0 "$work/signature" > "$manifest.sig"
echo >> "$manifest.sig"

echo "sign-release: signed $manifest for version $version"
echo "sign-release: publicKeyBase64 $(public_key_base64 "$key")"
