#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Line and branch coverage of engine/ and display/ by their tests: builds the coverage preset,
# runs its tests and prints the gcovr summaries; the HTML report goes to build/coverage/html/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
cmake --preset coverage
cmake --build --preset coverage -j2
find build/coverage -name '*.gcda' -delete
ctest --preset coverage

filters=(--root . --filter 'engine/' --filter 'display/' --exclude-unreachable-branches)
gcovr "${filters[@]}" build/coverage
gcovr "${filters[@]}" --branches build/coverage
mkdir -p build/coverage/html
gcovr "${filters[@]}" --html-details build/coverage/html/index.html build/coverage
echo "coverage: HTML report in build/coverage/html/index.html"
