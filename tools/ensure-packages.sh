# Sourced by ./run and ./test: installs the Debian packages that the build needs when any is missing.
zq49_packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
    libsdl2-dev libx11-dev libopenmpt-dev openmpt123 libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libpng-dev zlib1g-dev console-setup-linux
    xvfb xdotool imagemagick
)

zq49_ensure_packages() {
    local missing=()
    local p
    for p in "${zq49_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo=(sudo -n)
        else
            echo "error: these Debian packages are missing and cannot be installed without root: ${missing[*]}" >&2
            echo "       install them with: sudo apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq "${missing[@]}"; } >/dev/null; then
        echo "error: could not install these Debian packages: ${missing[*]}" >&2
        return 1
    fi
}
