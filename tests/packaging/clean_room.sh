#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package on a machine that never saw the project: in a fresh minimal Debian chroot of this
# machine's release and archive, apt installs it with what it depends on, its binary finds every
# library, it starts under xvfb-run with the game's caption and ends with status 0 on Ctrl+Q and
# Return, and a purge leaves none of its files behind. Needs root, mmdebstrap and the network.
#
# usage: clean_room.sh PACKAGE.deb
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/debian_chroot.sh"
caption=$(sed -n "s/^x11_game_caption='\(.*\)'\$/\1/p" "$here/../../scripts/lib/real_window.sh")

[[ -n $caption ]] || { echo "FAIL: no game caption in scripts/lib/real_window.sh" >&2; exit 1; }
deb=$(realpath "${1:?usage: clean_room.sh PACKAGE.deb}")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/spadorn-clean-room.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo; echo "-- $*"; }
in_root() { chroot_run "$root" "$@"; }

step "a fresh minimal chroot"
chroot_unpack "$(chroot_tarball)" "$root"
cp "$deb" "$root/tmp/"
cp "$here/installed_smoke.sh" "$root/tmp/"
name=$(basename "$deb")

step "apt-get install ./$name"
in_root apt-get update -qq
in_root apt-get install -y -q "/tmp/$name" >"$scratch/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -n 30 "$scratch/apt.log")"
echo "apt installed $(grep -c '^Setting up ' "$scratch/apt.log") packages, spadorn among them"
in_root dpkg-query -W -f='${Package} ${Version} ${db:Status-Status}\n' spadorn
in_root dpkg -L spadorn >"$scratch/files"
missing=$(in_root ldd /usr/games/spadorn | grep 'not found' || true)
[[ -z $missing ]] || fail "libraries not found: $missing"
echo "ldd: every library of /usr/games/spadorn found"

step "/usr/games/spadorn under xvfb-run"
in_root apt-get install -y -q --no-install-recommends xvfb xauth xdotool >"$scratch/apt.log" 2>&1 ||
    fail "apt-get install xvfb xauth xdotool: $(tail -n 30 "$scratch/apt.log")"
# xvfb-run waits forever when Xvfb reports ready before xvfb-run starts waiting for it, which
# happens on a busy machine; the smoke test itself ends within a minute. So a run that times out
# is made again, twice at most.
for attempt in 1 2 3; do
    status=0
    in_root timeout 120 xvfb-run -a -s '-screen 0 1024x768x24 -nolisten tcp' \
        bash /tmp/installed_smoke.sh /usr/games/spadorn "$caption" || status=$?
    ((status == 124)) || break
    echo "xvfb-run did not end within 120 s (attempt $attempt)"
done
((status == 0)) || fail "the game under xvfb-run (exit status $status)"

step "apt-get purge spadorn"
in_root apt-get purge -y -q spadorn >"$scratch/apt.log" 2>&1 || fail "apt-get purge: $(tail -n 30 "$scratch/apt.log")"
grep '^Purging\|^Removing' "$scratch/apt.log"
state=$(in_root dpkg-query -W -f='${db:Status-Status}' spadorn 2>/dev/null || true)
[[ -z $state || $state == not-installed ]] || fail "after the purge dpkg says: $state"
left=()
while IFS= read -r path; do
    [[ $path == /. ]] && continue
    # Folders such as /usr/share/icons/hicolor/48x48/apps belong to other packages too.
    if [[ -d $root$path && ! -L $root$path ]]; then
        [[ $path != */spadorn ]] || left+=("$path/")
    elif [[ -e $root$path || -L $root$path ]]; then
        left+=("$path")
    fi
done <"$scratch/files"
((${#left[@]} == 0)) || fail "the purge left: ${left[*]}"
echo "purge: none of the package's $(grep -c . "$scratch/files") paths stay"

echo
echo "PASS: $name installs, runs and purges clean in a fresh chroot"
