#!/usr/bin/env bash
# Checks the include graph against the layering of docs/architecture.md: every quoted include is
# rooted at a tree prefix (never "../"), each engine module includes only the modules below it,
# and nothing in platform/ includes the game, the app or the tests. Prints each violation as
# FILE:LINE: INCLUDE (RULE) and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# Module folder (under platform/) and the include prefixes it may use besides its own.
declare -A ALLOWED=(
  [engine/core]=""
  [engine/assets]="engine/core"
  [engine/input]="engine/core"
  [engine/store]="engine/core"
  [engine/scene]="engine/core engine/assets"
  [engine/anim]="engine/core engine/assets"
  [engine/audio]="engine/core engine/assets"
  [engine/render]="engine/core engine/assets"
  [engine/physics]="engine/core engine/assets engine/input engine/render"
  [engine/physics2d]="engine/core engine/assets"
  [engine/navigation]="engine/core engine/assets engine/render"
  [engine/ui]="engine/core engine/assets engine/input engine/render"
  [engine/render_gl]="engine/core engine/render"
  [engine/backends/null]="engine/core engine/audio engine/render"
  [engine/backends/sdl]="engine/core engine/audio engine/input engine/render engine/backends/null"
  [engine/runtime]="engine/core engine/assets engine/input engine/store engine/scene engine/anim engine/audio engine/render engine/ui engine/physics engine/physics2d engine/navigation"
  [vcam]="engine/core engine/assets engine/render"
  [ads]="engine/core"
  [fighting]="engine/core engine/assets engine/input engine/scene engine/audio engine/render engine/ui engine/anim fighting/battle"
  [fighting/battle]="engine/core"
)

status=0
report() { echo "$1 ($2)"; status=1; }

while IFS= read -r hit; do
  file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; include=${rest#*:}
  include=${include#*\"}; include=${include%%\"*}
  where="$file:$line: \"$include\""
  case $include in
    ../*|*/../*) report "$where" "relative include"; continue ;;
    platform/*) report "$where" "includes start below platform/, as engine/, vcam/ or ads/"; continue ;;
  esac
  case $file in
    platform/*)
      module=${file#platform/}; module=${module%/*}
      case $include in
        game/*|app/*|tests/*|bench/*) report "$where" "platform code includes the game, app or tests"; continue ;;
      esac
      [[ -v ALLOWED[$module] ]] || { report "$where" "folder $module is not a known module"; continue; }
      target=${include%/*}
      [[ $target == "$module" ]] && continue
      ok=0
      for allowed in ${ALLOWED[$module]}; do [[ $target == "$allowed" ]] && ok=1; done
      [[ $ok == 1 ]] || report "$where" "$module may include only: ${ALLOWED[$module]:-itself}"
      ;;
    game/*)
      case $include in app/*|tests/*|bench/*) report "$where" "the game includes the app or tests" ;; esac
      ;;
  esac
done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "' platform game app tests bench)

if [[ $status == 0 ]]; then echo "layers: every include follows the layering"; fi
exit $status
