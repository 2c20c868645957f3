# Shared by run.sh and test.sh: installs what is missing from Debian's packages and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VELT_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-translations-l10n libgl-dev libvulkan-dev
    libzip-dev libdeflate-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-dbfread unzip zip util-linux poppler-utils xvfb xauth locales
    # the Debian package: its icon's sizes, and Debian's checks of the package and its menu entry
    librsvg2-bin file lintian desktop-file-utils appstream
)

# What the tests in a real X server need besides: a window manager, and xprop to read what it did.
X11_PACKAGES=(xvfb xauth openbox x11-utils)

# install_missing [package ...]: the packages given, or PACKAGES.
install_missing() {
    local wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}")
    local missing=()
    for p in "${wanted[@]}"; do
        if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The tests run in the users' locale too; a fresh Debian machine has only C.UTF-8.
ensure_locale() {
    local name="$1" # language_TERRITORY, made in UTF-8
    if locale -a 2>/dev/null | grep -qix "${name}.utf8"; then
        return 0
    fi
    echo "Making the locale ${name}.UTF-8"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" localedef -i "$name" -c -f UTF-8 -A /usr/share/locale/locale.alias "${name}.UTF-8"
}

build() {
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$BUILD" -j"$(nproc)"
}
