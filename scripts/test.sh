#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (headless), each in the C locale and in
# the users' Czech locale.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
ensure_locale cs_CZ
build -DVELT_TESTS=ON -DVELT_BENCH=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
