# Sourced by ./run and ./test: installs the Debian packages that the build needs when any is missing,
# and fetches the source packages that the web tree builds for wasm.
zq49_packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
    libsdl2-dev libx11-dev libopenmpt-dev openmpt123 libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libpng-dev zlib1g-dev console-setup-linux
    xvfb xdotool imagemagick
    emscripten googletest chromium python3
)
# Built for wasm from Debian's sources: the tarball of each is looked for as PACKAGE_*.orig.tar.*.
zq49_web_sources=(libopenmpt zlib libpng1.6)
zq49_deb_src_file=/etc/apt/sources.list.d/zq49-src.sources

# Runs its arguments as root: directly, or through sudo when it asks for no password.
zq49_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo -n "$@"
    else
        return 1
    fi
}

zq49_ensure_packages() {
    local missing=()
    local p
    for p in "${zq49_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if ! zq49_as_root true; then
        echo "error: these Debian packages are missing and cannot be installed without root: ${missing[*]}" >&2
        echo "       install them with: sudo apt-get install ${missing[*]}" >&2
        return 1
    fi
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! { zq49_as_root apt-get update -qq &&
        zq49_as_root apt-get install -y -qq "${missing[@]}"; } >/dev/null; then
        echo "error: could not install these Debian packages: ${missing[*]}" >&2
        return 1
    fi
}

# The deb-src entry for bookworm main, which apt-get source needs; apt's lists are brought up to
# date only when the entry is new.
zq49_ensure_deb_src() {
    [ -f "$zq49_deb_src_file" ] && return 0
    local entry
    entry=$'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg'
    if ! printf '%s\n' "$entry" | zq49_as_root tee "$zq49_deb_src_file" >/dev/null; then
        echo "error: $zq49_deb_src_file is missing and cannot be written without root" >&2
        return 1
    fi
    if ! zq49_as_root apt-get update -qq >/dev/null; then
        echo "error: apt-get update failed after adding $zq49_deb_src_file" >&2
        return 1
    fi
}

# Fetches into FOLDER each source package of zq49_web_sources whose tarball is not there yet.
zq49_fetch_web_sources() {
    local folder=$1
    local missing=()
    local p
    for p in "${zq49_web_sources[@]}"; do
        compgen -G "$folder/${p}_*.orig.tar.*" >/dev/null || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    zq49_ensure_deb_src || return 1
    mkdir -p "$folder"
    echo "fetching the sources of: ${missing[*]}"
    # Lists older than the entry know no sources: brought up to date once, then asked again.
    (cd "$folder" && apt-get source --download-only -qq "${missing[@]}") >/dev/null 2>&1 && return 0
    if ! { zq49_as_root apt-get update -qq >/dev/null &&
        (cd "$folder" && apt-get source --download-only -qq "${missing[@]}") >/dev/null; }; then
        echo "error: could not fetch the source packages ${missing[*]} into $folder" >&2
        return 1
    fi
}
