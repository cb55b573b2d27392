# SPDX-License-Identifier: GPL-3.0-or-later
# Minimal Debian chroots (mmdebstrap, variant minbase) of this machine's own release and archive,
# or of another release from the same archive, for checks that must not see what is installed
# here. Source it from bash, as root.
#
# chroot_tarball [PACKAGE...] prints the path of a tarball of such a chroot with PACKAGE... added.
# It is kept in $SPADORN_CHROOT_CACHE (default /var/cache/spadorn-chroot) under a name made from
# the package list and the archive entries, and made again when older than a day, so a second
# run on the same machine skips the download while a fresh machine makes its own. Tarballs not
# used for two days are removed. Set chroot_suite before sourcing to name another release
# (default this machine's): trixie, sid, ... Another stable release takes this machine's entries
# under its own name (trixie, trixie-updates, trixie-security); sid takes the main archive alone,
# and apt there accepts a Release file past its date, which the archive this machine reaches may
# hold.
#
# chroot_unpack TARBALL DIR unpacks one into DIR; chroot_run DIR COMMAND... runs a command in it
# with /proc, /dev/pts and /dev/shm mounted in a private mount and PID namespace: the mounts
# vanish with the command, and so does every process it left behind. CHROOT_BIND=HOST_DIR:DIR
# also shows HOST_DIR, read-only, at DIR inside.

chroot_cache=${SPADORN_CHROOT_CACHE:-/var/cache/spadorn-chroot}
chroot_host_suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
chroot_suite=${chroot_suite:-$chroot_host_suite}

# chroot_sources FILE: the host's entries for the Debian archive (one-line and deb822 alike), as
# a deb822 file; other repositories apt may know are left out.
chroot_sources() {
    local file
    {
        for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [[ -f $file ]] || continue
            awk '$1 == "deb" {
                    i = 2; opts = ""
                    if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
                    uri = $i; suite = $(i + 1); comps = ""
                    for (j = i + 2; j <= NF; j++) comps = comps " " $j
                    if (uri !~ /\/debian(-security)?\/?$/) next
                    printf "Types: deb\nURIs: %s\nSuites: %s\nComponents:%s\n", uri, suite, comps
                    if (opts ~ /signed-by=/) { sub(/.*signed-by=/, "", opts); sub(/[] ].*/, "", opts); printf "Signed-By: %s\n", opts }
                    print ""
                }' "$file"
        done
        for file in /etc/apt/sources.list.d/*.sources; do
            [[ -f $file ]] || continue
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                { keep = 0; n = split($0, lines, "\n")
                  for (k = 1; k <= n; k++) if (lines[k] ~ /^URIs:.*\/debian(-security)?\/?( |$)/) keep = 1
                  if (keep && $0 ~ /(^|\n)Types:[^\n]*deb( |$|\n)/) {
                      out = ""; for (k = 1; k <= n; k++) if (lines[k] !~ /^#/) out = out lines[k] "\n"
                      printf "%s\n", out
                  } }' "$file"
        done
    } >"$1"
    grep -q '^URIs:' "$1" || { echo "chroot: no Debian archive in /etc/apt/sources.list*" >&2; return 1; }
    [[ $chroot_suite == "$chroot_host_suite" ]] && return 0
    # Another release: each suite named anew, those sid lacks left out, entries left empty dropped.
    awk -v host="$chroot_host_suite" -v suite="$chroot_suite" 'BEGIN { RS = "" }
        { n = split($0, lines, "\n"); out = ""; keep = 1
          for (k = 1; k <= n; k++) {
              if (lines[k] ~ /^Suites:/) {
                  m = split(substr(lines[k], 8), names, " "); kept = ""
                  for (j = 1; j <= m; j++) {
                      name = names[j]
                      if (index(name, host) != 1) continue
                      rest = substr(name, length(host) + 1)
                      if (suite ~ /^(sid|unstable)$/ && rest != "") continue
                      kept = kept " " suite rest
                  }
                  if (kept == "") keep = 0
                  lines[k] = "Suites:" kept
              }
              out = out lines[k] "\n"
          }
          if (keep) printf "%s\n", out }' "$1" >"$1.new" && mv "$1.new" "$1"
    grep -q '^URIs:' "$1" || { echo "chroot: no entry of the archive fits $chroot_suite" >&2; return 1; }
}

chroot_tarball() {
    local suite=$chroot_suite sources key tarball work packages options=()
    work=$(mktemp -d "${TMPDIR:-/tmp}/spadorn-chroot.XXXXXX")
    sources=$work/debian.sources
    chroot_sources "$sources" || { rm -rf "$work"; return 1; }
    packages=$(printf '%s\n' "$@" | sort -u | tr '\n' ',' | sed 's/^,//; s/,$//')
    key=$( (echo "$suite $packages"; cat "$sources") | sha256sum | cut -c1-16)
    tarball=$chroot_cache/$suite-minbase-$key.tar
    mkdir -p "$chroot_cache"
    # Tarballs of package lists no longer asked for are not kept long.
    find "$chroot_cache" -maxdepth 1 -name '*-minbase-*.tar' -mmin +2880 -delete
    if [[ -f $tarball ]] && [[ -z $(find "$tarball" -mmin +1440) ]]; then
        echo "chroot: cached $tarball (${packages:-minbase only})" >&2
    else
        echo "chroot: mmdebstrap $suite minbase${packages:+ with $packages}" >&2
        [[ ! $suite =~ ^(sid|unstable)$ ]] || options+=(--aptopt='Acquire::Check-Valid-Until "false"')
        mmdebstrap --quiet --variant=minbase --mode=root "${options[@]}" ${packages:+--include="$packages"} \
            "$suite" "$work/chroot.tar" "$sources" >&2 || { rm -rf "$work"; return 1; }
        mv "$work/chroot.tar" "$tarball"
    fi
    rm -rf "$work"
    echo "$tarball"
}

chroot_unpack() {
    mkdir -p "$2"
    tar -C "$2" --numeric-owner -xf "$1"
    cp /etc/resolv.conf "$2/etc/resolv.conf"
}

chroot_run() {
    local root=$1
    shift
    unshare --mount --pid --fork --kill-child -- bash -c '
        set -e
        root=$1 bind=$2
        shift 2
        mount -t proc proc "$root/proc"
        mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
        mount -t tmpfs tmpfs "$root/dev/shm"
        if [[ -n $bind ]]; then
            mkdir -p "$root/${bind#*:}"
            mount --bind "${bind%%:*}" "$root/${bind#*:}"
            mount -o remount,bind,ro "$root/${bind#*:}"
        fi
        exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
            DEBIAN_FRONTEND=noninteractive "$@"' _ "$root" "${CHROOT_BIND:-}" "$@"
}
