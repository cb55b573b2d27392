# SPDX-License-Identifier: GPL-3.0-or-later
# How the packaging checks run the AppStream validator. Source it.
#
# AppStream 1.0 asks every component for a home page: url-homepage-missing, a warning, which
# fails validation. The game has none yet, so that one tag is lowered to a note, with the option
# the validator offers for a component without a home page. Older validators (0.16, Debian 12)
# neither ask for one nor know the tag. Everything else stays as the validator rates it, and a
# pedantic hint counts as a failure too. appstream_asks_homepage is 1 where the tag is lowered.
appstream_options=(--no-net --pedantic)
appstream_asks_homepage=0
appstream_version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
if [[ -n $appstream_version ]] && printf '%s\n' 1.0 "$appstream_version" | sort -V -C; then
    appstream_options+=(--override=url-homepage-missing=info)
    appstream_asks_homepage=1
fi

# appstream_validate validate|validate-tree PATH: prints what the validator says; status 1 when
# it fails or gives a pedantic hint.
appstream_validate() {
    local out status=0
    echo "appstreamcli $1 ${appstream_options[*]} $2"
    out=$(appstreamcli "$1" "${appstream_options[@]}" "$2" 2>&1) || status=$?
    echo "$out"
    ((status == 0)) || return 1
    ! grep -q '^ *P: ' <<<"$out" || { echo "appstreamcli $1: a pedantic hint"; return 1; }
}
