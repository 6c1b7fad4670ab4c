#!/usr/bin/env bash
# Regenerates the skinned character models (content/models/**/*.glb and manifest.json) with
# Blender, headless. Only someone changing a model needs Blender; the files are committed.
#   apt-get install blender python3-numpy
# Usage: bash scripts/make-models.sh [--only NAME,NAME] [--render DIR] [--no-check]
set -euo pipefail
cd "$(dirname "$0")/.."
exec blender -b --factory-startup -noaudio -t 1 -P scripts/make-models.py -- "$@"
