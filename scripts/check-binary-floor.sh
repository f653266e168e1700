#!/usr/bin/env bash
# The Linux modules ship built on Debian 12 and run on any x86-64 Linux with glibc 2.35 or newer
# and the C++ library of GCC 12 or newer, with libpng, libjpeg, zlib and FreeType from the system.
# This fails when a module asks for a newer symbol version or another shared library, so that such
# a change cannot creep in unnoticed.
#
#   scripts/check-binary-floor.sh MODULE.so...
set -euo pipefail

glibc_floor=2.35
glibcxx_floor=3.4.30
cxxabi_floor=1.3.13
gcc_floor=7.0.0
libraries="libpng16.so.16 libjpeg.so.62 libz.so.1 libfreetype.so.6 libstdc++.so.6 libm.so.6 libgcc_s.so.1 libc.so.6 ld-linux-x86-64.so.2"

# Whether version $1 is above $2.
above() { [ "$1" != "$2" ] && [ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" = "$1" ]; }

[ $# -gt 0 ] || { echo "usage: $0 MODULE.so..." >&2; exit 2; }

# The floor holds for modules built with the release machine's compiler (Debian 12's GCC 12): a
# newer one links newer symbol versions in (Debian 13's GCC 14 and glibc 2.41), so a build with it
# is not checked.
release_gcc=12
gcc_major="$(c++ -dumpversion | cut -d. -f1)"
if [ "$gcc_major" -gt "$release_gcc" ]; then
    echo "binary floor: not checked: built with GCC $gcc_major; release bundles are built with GCC $release_gcc (Debian 12)"
    exit 0
fi
failed=0
for module in "$@"; do
    [ -f "$module" ] || { echo "binary floor: no module at $module" >&2; exit 1; }
    name="$(basename "$module")"
    symbols="$(objdump -T "$module")"
    for kind in GLIBC GLIBCXX CXXABI GCC; do
        case $kind in
            GLIBC) floor=$glibc_floor ;; GLIBCXX) floor=$glibcxx_floor ;;
            CXXABI) floor=$cxxabi_floor ;; GCC) floor=$gcc_floor ;;
        esac
        newest="$(grep -o "(${kind}_[0-9.]*)" <<<"$symbols" | tr -d '()' | sed "s/^${kind}_//" | sort -uV | tail -n 1)"
        if [ -n "$newest" ] && above "$newest" "$floor"; then
            echo "binary floor: $name needs ${kind}_$newest, above the floor ${kind}_$floor" >&2
            failed=1
        fi
    done
    for needed in $(objdump -p "$module" | awk '$1 == "NEEDED" { print $2 }'); do
        if ! grep -qw -- "$needed" <<<"$libraries"; then
            echo "binary floor: $name loads $needed, which is not among the libraries it may need" >&2
            failed=1
        fi
    done
done
[ "$failed" -eq 0 ] || exit 1
echo "binary floor: glibc $glibc_floor, GCC 12's C++ library; only the expected system libraries"
