#!/usr/bin/env bash
# Builds libpng and libjpeg-turbo as static MinGW-w64 libraries from Debian's own source packages,
# for the framework's image decoding in the Windows module (Debian's framework package has its
# bundled copies removed, and Debian ships neither library for MinGW).
#
# The sources come through `apt-get source` with a private deb-src list that points at the archive
# this machine already uses; the system's own lists stay untouched. The revision of the machine's
# installed library is preferred; when the source archive no longer holds it, the revision the
# archive has is taken. The result is cached per toolchain and package revision, so a machine
# compiles them once.
#
# Usage: build-image-libs.sh TOOLCHAIN_FILE   (prints the install prefix on its last line)
set -euo pipefail
toolchain="$1"
cache="${VRX_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vrx-t590}/mingw-image-libs"
mkdir -p "$cache"

say() { echo "[image libs] $*" >&2; }

# The private apt state: a deb-src list made from the system's own Debian entries.
# shellcheck source=../lib/debian-archive.sh
. "$(dirname "$0")/../lib/debian-archive.sh"
apt_dir="$cache/apt"
private_apt_state "$apt_dir"
sources="$apt_dir/sources.list"
debian_archive_entries | sed 's/^/deb-src /' | sort -u >"$sources.new"
[ -s "$sources.new" ] || { say "no Debian archive in the system's apt sources"; exit 1; }
mv "$sources.new" "$sources"

# Fetches and unpacks source package $1 into $2, preferring revision $3.
fetch_source() {
    local package="$1" dest="$2" wanted="$3" got
    if [ ! -s "$apt_dir/lists.stamp" ] || [ -n "$(find "$apt_dir/lists.stamp" -mtime +7)" ]; then
        say "reading the source lists"
        apt-get "${apt_opts[@]}" -qq update
        touch "$apt_dir/lists.stamp"; echo ok >"$apt_dir/lists.stamp"
    fi
    # The wanted revision first, then every revision the lists name, newest first: the lists may
    # name a revision whose files the archive no longer (or not yet) serves.
    local candidates
    candidates="$( (echo "$wanted"; apt-cache "${apt_opts[@]}" showsrc "$package" 2>/dev/null |
        sed -n 's/^Version: //p' | sort -u -r -V) | awk 'NF && !seen[$0]++')"
    got=""
    for version in $candidates; do
        rm -rf "$dest"; mkdir -p "$dest"
        if (cd "$dest" && apt-get "${apt_opts[@]}" -qq source "$package=$version" >/dev/null 2>&1); then
            got="$version"
            break
        fi
        say "$package $version is not in the source archive; trying the next revision"
    done
    [ -n "$got" ] || { say "no revision of $package could be fetched"; exit 1; }
    echo "$got"
}

installed() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }

toolchain_id="$(x86_64-w64-mingw32-gcc-posix -dumpfullversion)"
png_wanted="$(installed libpng16-16)"
jpeg_wanted="$(installed libjpeg62-turbo)"

# The cache key: toolchain and the revisions asked for (what was built is recorded beside it).
prefix="$cache/gcc-$toolchain_id-png-${png_wanted:-any}-jpeg-${jpeg_wanted:-any}"
prefix="${prefix//:/_}"
if [ -f "$prefix/done" ]; then
    say "cached: $(cat "$prefix/done")"
    echo "$prefix"
    exit 0
fi

work="$cache/work"
rm -rf "$work" "$prefix"
mkdir -p "$work"

png_got="$(fetch_source libpng1.6 "$work/png" "$png_wanted")"
jpeg_got="$(fetch_source libjpeg-turbo "$work/jpeg" "$jpeg_wanted")"
png_src="$(find "$work/png" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
jpeg_src="$(find "$work/jpeg" -mindepth 1 -maxdepth 1 -type d | head -n 1)"

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)

say "building libpng $png_got"
cmake -S "$png_src" -B "$work/png-build" "${common[@]}" "${launcher[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include >&2
cmake --build "$work/png-build" --target install >&2

say "building libjpeg-turbo $jpeg_got"
cmake -S "$jpeg_src" -B "$work/jpeg-build" "${common[@]}" "${launcher[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF >&2
cmake --build "$work/jpeg-build" --target install >&2
# Debian's libjpeg development package also installs the internal header, which the framework's
# JPEG loader includes.
install -m 644 "$jpeg_src/jpegint.h" "$prefix/include/"

rm -rf "$work"
echo "libpng $png_got, libjpeg-turbo $jpeg_got" >"$prefix/done"
say "built: $(cat "$prefix/done")"
echo "$prefix"
