#!/bin/sh
# Set-up, build and run for a fresh Debian 12 machine.
#   tools/dev.sh run    install what is missing, build, play in a window when a display is
#                       there, else say so and play a week of data/maps/rb.hmx headless
#   tools/dev.sh test   install what is missing, check includes and format, build with
#                       sanitizers and -Werror and run every test, then build with clang
#   tools/dev.sh fuzz [seconds] [target]
#                       build a fuzz target with clang and run it (default 300 s) from
#                       the bundled maps and the test documents: map_reader_fuzz (the
#                       default, the map and save reader) or sax_split_fuzz (the XML
#                       front end's character-data split against a whole parse); its
#                       corpus grows in build/fuzz/corpus-<target>, findings go to
#                       build/fuzz/findings
# VD_JOBS sets the number of parallel build and test jobs (default: every core).
set -eu

cd "$(dirname "$0")/.."
top=$(pwd)

packages="build-essential cmake pkg-config python3 libpugixml-dev libxml2-dev libxml2-utils libgtest-dev libgmock-dev libbenchmark-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libpng-dev libsdl2-dev libsdl2-mixer-dev libfreetype-dev fonts-dejavu-core clang clang-format xvfb xauth glslang-tools"

install_missing() {
    missing=""
    for p in $packages; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y$missing" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q $missing
}

jobs=${VD_JOBS:-$(nproc 2>/dev/null || echo 4)}

case "${1:-}" in
    run)
        install_missing
        cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DVD_LTO=ON -DVD_BUILD_TESTS=OFF
        cmake --build "$top/build/release" -j"$jobs"
        # A display (X11 or Wayland) gets the game in a window; without one the
        # headless week is played.
        if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
            exec "$top/build/release/app/vendaria" --data "$top/data" --window
        fi
        echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): playing a week of data/maps/rb.hmx headless."
        exec "$top/build/release/app/vendaria" --data "$top/data" --headless --map "$top/data/maps/rb.hmx" \
            --days 7 --save "$top/build/release/rb.hsx"
        ;;
    test)
        install_missing
        python3 "$top/tools/check_includes.py"
        "$top/tools/check_format.sh"
        cmake -S "$top" -B "$top/build/ci" -DCMAKE_BUILD_TYPE=Debug -DVD_SANITIZE=ON -DVD_WERROR=ON -DVD_BUILD_TESTS=ON
        cmake --build "$top/build/ci" -j"$jobs"
        (cd "$top/build/ci" &&
            ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            ctest --output-on-failure --no-tests=error -j"$jobs")
        # The tree must also build with clang and libstdc++ (the fuzz targets need it).
        CC=clang CXX=clang++ cmake -S "$top" -B "$top/build/clang" -DCMAKE_BUILD_TYPE=Debug -DVD_WERROR=ON \
            -DVD_BUILD_TESTS=ON
        cmake --build "$top/build/clang" -j"$jobs"
        (cd "$top/build/clang" && ctest --output-on-failure --no-tests=error -j"$jobs")
        ;;
    fuzz)
        install_missing
        seconds=${2:-300}
        target=${3:-map_reader_fuzz}
        case "$target" in
            map_reader_fuzz | sax_split_fuzz) ;;
            *)
                echo "unknown fuzz target: $target" >&2
                exit 2
                ;;
        esac
        CC=clang CXX=clang++ cmake -S "$top" -B "$top/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVD_FUZZ=ON \
            -DVD_BUILD_TESTS=OFF
        cmake --build "$top/build/fuzz" -j"$jobs" --target "$target"
        corpus="$top/build/fuzz/corpus-$target"
        mkdir -p "$corpus" "$top/build/fuzz/findings"
        # The first folder is the corpus the run adds to; the others only seed it.
        seeds=""
        for d in "$top/data/maps" "$top/tests/data/map_format" "$top/tests/data/map_fuzz"; do
            [ -d "$d" ] && seeds="$seeds $d"
        done
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "$top/build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=30 \
            -max_len="${VD_FUZZ_MAX_LEN:-200000}" -dict="$top/fuzz/map.dict" \
            -artifact_prefix="$top/build/fuzz/findings/$target-" "$corpus" $seeds
        ;;
    *)
        echo "usage: tools/dev.sh run|test|fuzz [seconds]" >&2
        exit 2
        ;;
esac
