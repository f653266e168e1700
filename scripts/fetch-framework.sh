#!/usr/bin/env bash
# Fetches the framework's two Debian 12 packages (cmake/framework-packages.sha256) for a machine
# whose own archive has another version (Debian 13 ships JUCE 8), checks them against their pinned
# sums and unpacks them into the cache under ~/.cache/vrx-t590, where the configure looks for them
# (cmake/FrameworkPackage.cmake). They are unpacked, not installed: they depend on packages newer
# releases no longer have, and the build needs only their files. The packages come through a
# private apt source list naming the Debian 12 suite of the archive this machine already uses.
#
#   scripts/fetch-framework.sh     (prints the framework's CMake package folder on its last line)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pins="$root/cmake/framework-packages.sha256"
cache="${VRX_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vrx-t590}"

say() { echo "[framework] $*" >&2; }

suite="$(sed -n 's/^suite //p' "$pins")"
sums="$(grep -E '^[0-9a-f]{64}  ' "$pins")"
debs=()
for deb in $(awk '{ print $2 }' <<<"$sums"); do debs+=("$deb"); done
# The package revision (7.0.5+ds-1), and the version it packages.
revision="$(grep -o 'juce-modules-source_[^_]*' <<<"$sums" | head -n 1 | cut -d_ -f2)"
version="${revision%%[+-]*}"
dir="$cache/juce-$revision"
tree="$dir/tree"
package_dir="$tree/usr/lib/x86_64-linux-gnu/cmake/JUCE-$version"

if [ -f "$dir/done" ]; then
    echo "$package_dir"
    exit 0
fi

# shellcheck source=lib/debian-archive.sh
. "$root/scripts/lib/debian-archive.sh"
private_apt_state "$dir/apt"
debian_main_archive_for "$suite" >"$dir/apt/sources.list"
[ -s "$dir/apt/sources.list" ] || { say "no Debian archive in the system's apt sources"; exit 1; }

say "fetching JUCE $revision from Debian's $suite suite"
apt-get "${apt_opts[@]}" -qq update
rm -rf "$dir/debs" "$tree"
mkdir -p "$dir/debs"
(cd "$dir/debs" && apt-get "${apt_opts[@]}" -qq download \
    $(for deb in "${debs[@]}"; do echo "${deb%%_*}=$revision"; done))
(cd "$dir/debs" && sha256sum --quiet -c <<<"$sums") || { say "checksum mismatch: see above"; exit 1; }
for deb in "${debs[@]}"; do dpkg-deb -x "$dir/debs/$deb" "$tree"; done

# The package's CMake files name their installed paths absolutely; point them into the tree.
sed -i -e "s|\"/usr/|\"$tree/usr/|g" -e "s|\"/usr\"|\"$tree/usr\"|g" "$package_dir"/*.cmake
if grep -nE '"/usr(/|")' "$package_dir"/*.cmake >&2; then
    say "the lines above still name the system's folders"
    exit 1
fi
rm -rf "$dir/debs"
echo "$revision" >"$dir/done"
say "unpacked into $tree"
echo "$package_dir"
