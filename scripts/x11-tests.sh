#!/usr/bin/env bash
# Runs the tests that need a real X server (x11_tests) under Xvfb with a window manager, on the
# users' smallest screens: 1024×768, and 1400×1000 at a scale of 1.5. Builds first when needed.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
install_missing "${X11_PACKAGES[@]}"
ensure_locale cs_CZ
[ -x "$BUILD/tests/x11_tests" ] || build -DVELT_TESTS=ON

status=0
for screen in "1024x768 1" "1400x1000 1.5"; do
    set -- $screen
    echo "== x11_tests on ${1} at a scale of ${2}"
    xvfb-run -a -s "-screen 0 ${1}x24" bash -c '
        openbox >/dev/null 2>&1 &
        wm=$!
        sleep 1
        QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR='"$2"' ctest --test-dir "'"$BUILD"'" -R x11_tests --output-on-failure
        rc=$?
        kill $wm
        exit $rc' || status=1
done
exit $status
