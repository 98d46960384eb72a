#!/usr/bin/env bash
# Installs what Tavrel needs, builds it and runs its main job.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/all
cmake --build build/all -j "$(nproc)"

# Until the windowed program is wired up, the main job is the headless builder
# on the bundled example lease.
build/all/tools/tavrel-build data/examples/lease.bld data/examples/lease-answers.txt
