#!/usr/bin/env bash
# Builds the SDL2 family for WebAssembly from Debian's own source packages with Debian's emscripten:
# SDL2, freetype, SDL2_ttf, SDL2_image (its stb backend), SDL2_mixer (WAV, and OGG through stb_vorbis).
# emscripten's own "ports" download from outside, so they are never used. The result is kept in a
# cache folder keyed by the emscripten and package versions and reused; the folder is printed last.
#
# usage: tools/web/deps.sh [CACHE_ROOT]   (default ${XDG_CACHE_HOME:-$HOME/.cache}/horde-web-deps)
set -euo pipefail

root="${1:-${XDG_CACHE_HOME:-$HOME/.cache}/horde-web-deps}"
jobs="${HORDE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Binary package -> the options its CMake build gets (the source package is found through it).
packages=(libsdl2-dev libfreetype-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev)

candidate() {  # PACKAGE: the version apt would install
    apt-cache policy "$1" | awk '/Candidate:/ { print $2 }'
}

key="emsdk-$(emcc --version | head -n 1 | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | head -n 1)"
for p in "${packages[@]}"; do
    v="$(candidate "$p")"
    [ -n "$v" ] && [ "$v" != "(none)" ] || { echo "web deps: apt knows no $p (run apt-get update)" >&2; exit 1; }
    key+="_${p%-dev}-${v//[^A-Za-z0-9.+]/.}"
done
prefix="$root/$key"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"

# The source packages need a deb-src entry for the archive; it is added for the download only and
# removed again however the download ends.
fetch_sources() {
    local list=/etc/apt/sources.list.d/horde-web-deb-src.sources sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    local uris
    uris="$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)"
    [ -n "$uris" ] || uris="http://deb.debian.org/debian"
    local suite
    suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    # shellcheck disable=SC2064
    trap "$sudo rm -f '$list'; $sudo apt-get update -qq >/dev/null 2>&1 || true" EXIT INT TERM
    printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uris" "$suite" "$suite" | $sudo tee "$list" >/dev/null
    $sudo apt-get update -qq
    (cd "$work/src" && apt-get source -qq "${packages[@]}" >/dev/null)
    $sudo rm -f "$list"
    $sudo apt-get update -qq >/dev/null 2>&1 || true
    trap - EXIT INT TERM
}
echo "web deps: fetching Debian's sources into $work/src" >&2
fetch_sources

srcdir() {  # NAME-GLOB: the unpacked source folder
    local d
    d="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1" | head -n 1)"
    [ -n "$d" ] || { echo "web deps: no unpacked source $1 in $work/src" >&2; exit 1; }
    echo "$d"
}

build() {  # SOURCE-DIR NAME [CMAKE OPTIONS]
    local src="$1" name="$2"
    shift 2
    echo "web deps: building $name" >&2
    emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH \
        -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 \
        || { tail -n 40 "$work/$name.configure.log" >&2; exit 1; }
    cmake --build "$work/build-$name" -j "$jobs" >"$work/$name.build.log" 2>&1 \
        || { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
    cmake --install "$work/build-$name" >"$work/$name.install.log" 2>&1 \
        || { tail -n 40 "$work/$name.install.log" >&2; exit 1; }
}

build "$(srcdir 'freetype-*')" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build "$(srcdir 'libsdl2-2*')" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build "$(srcdir 'libsdl2-ttf-*')" sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON
build "$(srcdir 'libsdl2-image-*')" sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_INSTALL=ON
build "$(srcdir 'libsdl2-mixer-*')" sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
