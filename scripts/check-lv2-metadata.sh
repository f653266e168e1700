#!/usr/bin/env bash
# Checks an LV2 bundle's description (its .ttl files) with Debian's lv2_validate (packages lv2-dev
# and sordi), and fails on any error or warning.
#
#   scripts/check-lv2-metadata.sh BUNDLE.lv2
set -euo pipefail
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: $0 BUNDLE.lv2" >&2; exit 2; }
# lv2_validate splits its arguments at spaces, and the bundle's name has one: it reads a copy.
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp "$1"/*.ttl "$copy/"
report="$(lv2_validate "$copy"/*.ttl 2>&1 | grep -v '^Skipping file /' || true)"
if ! grep -q '^Found 0 errors' <<<"$report" || grep -qi '^\(error\|warning\)' <<<"$report"; then
    echo "$report" >&2
    echo "lv2_validate: $(basename "$1") does not validate" >&2
    exit 1
fi
echo "lv2_validate: $(basename "$1"): $(tail -n 1 <<<"$report")"
