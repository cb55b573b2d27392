#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pictures kept in the repository are what the asset script makes today: it runs on a copy
# of the script and every file must come out byte for byte the same.
#
# usage: check_assets_current.sh ASSETS_FOLDER
set -euo pipefail

assets=${1:?usage: check_assets_current.sh ASSETS_FOLDER}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/spadorn-assets.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cp "$assets/make_assets.py" "$scratch/"
/usr/bin/python3 "$scratch/make_assets.py"

made=0 stale=0
while IFS= read -r file; do
    made=$((made + 1))
    if ! cmp -s "$scratch/$file" "$assets/$file"; then
        echo "FAIL: $file differs from what make_assets.py makes (run: python3 assets/make_assets.py)" >&2
        stale=1
    fi
done < <(cd "$scratch" && find . -type f ! -name make_assets.py | sed 's|^\./||' | sort)
((made > 0)) || { echo "FAIL: make_assets.py made no files" >&2; exit 1; }
((stale == 0)) && echo "PASS: $made files are as make_assets.py makes them"
exit "$stale"
