#!/bin/sh
# Lints the map view's shaders (GLSL ES 1.00) with glslangValidator: each vertex shader
# and the fragment shader of the same name are compiled and linked together, as a
# phone's stricter compiler takes them (Mesa accepts more). Run by CTest:
#   tools/lint_shaders.sh data/shaders
# Exits 77, which CTest reports as skipped, when glslangValidator is not installed.
set -u

dir=${1:?usage: lint_shaders.sh <shader folder>}
if ! command -v glslangValidator >/dev/null 2>&1; then
    echo "glslangValidator is not installed (Debian package glslang-tools): the shaders are not linted" >&2
    exit 77
fi

status=0
pairs=0
for vert in "$dir"/*.vert; do
    [ -e "$vert" ] || continue
    frag="${vert%.vert}.frag"
    if [ ! -f "$frag" ]; then
        echo "$vert: no fragment shader $frag beside it" >&2
        status=1
        continue
    fi
    glslangValidator -l "$vert" "$frag" || status=1
    pairs=$((pairs + 1))
done
for frag in "$dir"/*.frag; do
    [ -e "$frag" ] || continue
    if [ ! -f "${frag%.frag}.vert" ]; then
        echo "$frag: no vertex shader beside it" >&2
        status=1
    fi
done
if [ "$pairs" -eq 0 ]; then
    echo "$dir: no shaders to lint" >&2
    status=1
fi
exit $status
