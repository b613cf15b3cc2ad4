# The programs a script runs, built in the folder `build` (set by the script) when missing.
#   build_missing TARGET...         configures the folder and builds the targets, unless the
#                                   program of every one is there already
#   offscreen_shots TARGET [FOLDER] runs the picture program TARGET, built if need be, with Qt's
#                                   offscreen platform: its pictures go into FOLDER (default
#                                   $build/screenshots)
#   emulator_of FOLDER              prints the words that run the programs of a build folder:
#                                   its emulator for a cross build (arm64), nothing for a
#                                   native one

build_missing() {
    local target
    for target in "$@"; do
        if [ ! -x "$build/bin/$target" ]; then
            cmake -S . -B "$build" -G Ninja >/dev/null
            cmake --build "$build" -j2 --target "$@"
            return
        fi
    done
}

offscreen_shots() {
    build_missing "$1"
    QT_QPA_PLATFORM=offscreen "$build/bin/$1" "${2:-$build/screenshots}"
}

# CMake's CMAKE_CROSSCOMPILING_EMULATOR, which the cross build's toolchain file caches.
emulator_of() {
    sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null | tr ';' ' '
}
