#!/bin/sh
# Fails when Debian's clang-format would change a C++ file of the repository.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
# shellcheck disable=SC2086
if ! clang-format --dry-run --Werror $files; then
    echo "format check: run clang-format -i on the files above" >&2
    exit 1
fi
