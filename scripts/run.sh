#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
build -DVELT_TESTS=OFF -DVELT_BENCH=OFF
exec "$BUILD/program/velt"
