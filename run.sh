#!/usr/bin/env bash
# Set-up, build and start in one command, on a fresh Debian or Ubuntu machine.
#   ./run.sh          install what is missing, build, start the configurator
#   ./run.sh test     install what is missing, build, run every test
#   ./run.sh build    install what is missing, build only
#   ./run.sh bench    install what is missing, build, run every benchmark and
#                     print the table of figures (bench/README.md)
#   ./run.sh asan     the whole test suite built with AddressSanitizer and
#                     UndefinedBehaviorSanitizer (in build-asan/)
#   ./run.sh fuzz [S] the fuzz targets built with clang and libFuzzer, each
#                     run S seconds (default 10) on its seeds (in build-fuzz/)
#   ./run.sh package  install what is missing, build, make the Debian packages
#                     build/*.deb (tools/check-package.sh tries them)
set -euo pipefail
cd "$(dirname "$0")"

# Without a desktop Qt would abort on its platform plugin after the whole
# build: say what is needed before anything starts.
if [ "${1:-run}" = run ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] \
        && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "./run.sh: the configurator needs a running desktop (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session, or try it with: xvfb-run ./run.sh" >&2
    exit 1
fi

PACKAGES=(
    cmake g++ make pkg-config
    qtbase5-dev qtdeclarative5-dev qtquickcontrols2-5-dev libqt5serialport5-dev
    qttools5-dev qttools5-dev-tools libboost-dev libcsv-dev
    qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-controls2
    qml-module-qtquick-controls qml-module-qtquick-dialogs qml-module-qtquick-layouts
    qml-module-qtquick-privatewidgets qttranslations5-l10n
    qml-module-qttest qml-module-qt-labs-settings qml-module-qt-labs-platform
    qtbase5-private-dev   # the accessibility test turns the platform's accessibility on
    libgraphviz-dev libqt5svg5-dev poppler-utils libssl-dev
    iproute2 openssl socat git
    shared-mime-info   # update-mime-database, for the test of the project files' MIME type
)
# The end-to-end figures drive the real windows on a screen of their own
# (Xvfb, openbox) through XTest and XDamage; glxinfo names the OpenGL
# renderer measured on.
[ "${1:-run}" = bench ] && PACKAGES+=(xvfb openbox libxtst-dev libxdamage-dev mesa-utils)
# CPack's Debian generator: dpkg-shlibdeps computes the library dependencies
# of the binaries that file(1) finds; help2man writes the manual pages from
# the programs' --help.
[ "${1:-run}" = package ] && PACKAGES+=(dpkg-dev file help2man)

# Only the fuzz targets need clang and its libFuzzer runtime.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
if [ "${1:-run}" = fuzz ]; then
    PACKAGES+=("${FUZZ_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-run}" in
    asan)
        cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONFIGURATOR_SANITIZE=ON
        cmake --build build-asan -j"$jobs"
        cd build-asan
        ctest --output-on-failure -j"$jobs"
        exit
        ;;
    fuzz)
        cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONFIGURATOR_FUZZ=ON \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCONFIGURATOR_FUZZ_SECONDS="${2:-10}"
        cmake --build build-fuzz -j"$jobs" --target fuzzers
        cd build-fuzz
        ctest --output-on-failure -j"$jobs"
        exit
        ;;
esac

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

case "${1:-run}" in
    test)
        cd build
        ctest --output-on-failure -j"$jobs"
        ;;
    build)
        ;;
    bench)
        exec bench/table.sh build
        ;;
    package)
        # Packages of an earlier version must not pass for this one's.
        rm -f build/*.deb
        cd build
        cpack -G DEB
        ;;
    run)
        exec ./build/configurator
        ;;
    *)
        echo "usage: $0 [run|test|build|bench|package|asan|fuzz [seconds]]" >&2
        exit 2
        ;;
esac
