#!/usr/bin/env bash
# Installs what is needed, builds, and starts the sales program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec "${BUILD_DIR:-build}/bin/VelmarisRerizu1"
