#!/usr/bin/env bash
# Plays the menu walk and battle of tests/scenarios/audio_walk.scenario over and over in real
# time, headless, through SDL's disk audio driver (--sound), with music and effects.
# At the end the game logs the frames it mixed and the music's underruns (frames the output
# found nothing of the music read ahead). Not part of the test suite: 4 rounds take 10.5 min.
#   bash scripts/soak-audio.sh [ROUNDS] [GAME]   (defaults: 4, build-release/app/ringbound)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rounds=${1:-4}
game=${2:-$here/../build-release/app/ringbound}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "realtime on"
  echo "repeat $rounds"
  # The walk's log checks count from the start of the run, so they hold for one round only.
  grep -v '^#' "$here/../tests/scenarios/audio_walk.scenario" | grep -v '^expect log'
  echo "end"
} > "$work/soak.scenario"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null XDG_STATE_HOME="$work" \
  "$game" --headless --sound --scenario "$work/soak.scenario" --data-dir "$work/data" > "$work/out.txt" 2>&1
grep -E "output: .* music underruns" "$work/ringbound/ringbound.log"
