#!/usr/bin/env bash
# Checks the README's set-up on a fresh Debian 13: in a Debian 13 root made from Debian's own
# packages (mmdebstrap, from the archive this machine's apt already uses), a fresh clone of the
# repository's committed HEAD runs the README's first command (scripts/build-and-install.sh) and
# then the tests whose packages differ between releases (scripts/run-tests.sh --release-checks:
# all the Release tests with the editor and jalv checks, lv2_validate, both validators and the
# ASan/UBSan tests; the validators are mounted into the root read-only). The root is made once and
# kept under ~/.cache/vrx-t590 (its packages, framework fetch and compiler cache with it), so later
# runs start warm; delete the folder to start cold. Needs root for chroot and its mounts (sudo otherwise).
#
#   scripts/check-debian13.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
suite=trixie
if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=HOME,VRX_CACHE_DIR,XDG_CACHE_HOME "$0" "$@"
fi
cache="${VRX_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vrx-t590}"
system="$cache/debian-13-root"

say() { echo "[debian 13] $*" >&2; }

# One run at a time per root; mounts a killed run left behind are taken down before anything in
# the root is removed.
mkdir -p "$cache"
exec 9>"$system.lock"
flock 9
for fs in proc sys dev; do
    if mountpoint -q "$system/$fs" 2>/dev/null; then
        umount -R "$system/$fs" 2>/dev/null || umount -R -l "$system/$fs"
    fi
done

if [ ! -f "$system/.vrx-complete" ]; then
    # shellcheck source=lib/debian-archive.sh
    . "$root/scripts/lib/debian-archive.sh"
    entry="$(debian_main_archive_for "$suite" | head -n 1)"
    [ -n "$entry" ] || { say "no Debian archive in the system's apt sources"; exit 1; }
    say "making the root: $entry"
    rm -rf --one-file-system "$system.new"
    mmdebstrap --quiet --variant=minbase --include=git,ca-certificates "$suite" "$system.new" "$entry"
    touch "$system.new/.vrx-complete"
    rm -rf --one-file-system "$system"
    mv "$system.new" "$system"
fi

# The root's /proc, /sys and /dev for the time of the run; unmounted however the run ends.
mounts=()
unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount -R "${mounts[$i]}" 2>/dev/null || umount -R -l "${mounts[$i]}" || true
    done
}
trap unmount_all EXIT
trap 'exit 130' INT TERM
mount -t proc proc "$system/proc"
mounts+=("$system/proc")
for fs in sys dev; do
    mount --rbind "/$fs" "$system/$fs"
    mounts+=("$system/$fs")
    mount --make-rslave "$system/$fs"
done
cp /etc/resolv.conf "$system/etc/resolv.conf"
# The prebuilt validators beside the project, read-only.
tools="${VRX_VALIDATOR_DIR:-$(cd "$root/.." && pwd)/shared/tools}"
mkdir -p "$system/validators"
if [ -d "$tools" ]; then
    mount --bind "$tools" "$system/validators"
    mounts+=("$system/validators")
    mount -o remount,bind,ro "$system/validators"
fi

rm -rf --one-file-system "$system/src"
mkdir -p "$system/src"
git clone --quiet --no-hardlinks "$root" "$system/src/vrx-t590"
say "fresh clone of $(git -C "$system/src/vrx-t590" log -1 --format='%h %s' | cut -c1-72)"

in_root() {
    chroot "$system" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb CI="${CI:-}" VRX_VALIDATOR_DIR=/validators bash -c "cd /src/vrx-t590 && $*"
}
say "the README's first command"
in_root scripts/build-and-install.sh
say "the release checks"
in_root scripts/run-tests.sh --release-checks
say "passed on $(cat "$system/etc/debian_version")"
