#!/usr/bin/env bash
# Checks the include graph against the layering of docs/architecture.md: every quoted include is
# rooted at a tree prefix (never "../"), each engine module includes only the modules below it,
# nothing in platform/ includes the game, the app or the tests, each folder of the game includes
# only the game folders below it (and the platform layers it links), and game/CMakeLists.txt
# links each game module to exactly those. Prints each violation as FILE:LINE: INCLUDE (RULE)
# and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# Module folder (under platform/) and the include prefixes it may use besides its own.
declare -A ALLOWED=(
  [engine/core]=""
  [engine/assets]="engine/core"
  [engine/input]="engine/core"
  [engine/store]="engine/core"
  [engine/scene]="engine/core engine/assets"
  [engine/anim]="engine/core engine/assets engine/input engine/render engine/physics"
  [engine/model]="engine/core engine/assets engine/input engine/render engine/physics engine/anim"
  [engine/audio]="engine/core engine/assets"
  [engine/render]="engine/core engine/assets"
  [engine/physics]="engine/core engine/assets engine/input engine/render"
  [engine/physics2d]="engine/core engine/assets"
  [engine/navigation]="engine/core engine/assets engine/render"
  [engine/ui]="engine/core engine/assets engine/input engine/render"
  [engine/render_gl]="engine/core engine/render"
  [engine/backends/null]="engine/core engine/audio engine/render"
  [engine/backends/sdl]="engine/core engine/audio engine/input engine/render engine/backends/null"
  [engine/runtime]="engine/core engine/assets engine/input engine/store engine/scene engine/anim engine/audio engine/render engine/ui engine/physics engine/physics2d engine/navigation engine/model"
  [vcam]="engine/core engine/assets engine/render"
  [ads]="engine/core"
  [fighting]="engine/core engine/assets engine/input engine/scene engine/audio engine/render engine/ui engine/anim engine/model fighting/battle"
  [fighting/battle]="engine/core"
)

# The game's folders (game/ itself is the top, which registers every type) and the layers each may
# include besides its own: core at the bottom, ads and the fighters on it, the career over both;
# the effects are scene utilities beside them. "engine" is every engine module the runtime links;
# "fighting" is the framework with its battle simulation.
declare -A GAME_ALLOWED=(
  [game/core]="engine"
  [game/ads]="engine ads game/core"
  [game/effects]="engine vcam fighting game/core"
  [game/fighters]="engine vcam fighting game/core"
  [game/career]="engine ads fighting game/core game/ads game/fighters"
  [game]="engine game/core game/ads game/effects game/fighters game/career"
)
# What each of those names lets a game folder include, and the CMake target it links for it.
declare -A LAYER_PREFIXES=(
  [engine]="engine/runtime ${ALLOWED[engine/runtime]}"
  [fighting]="fighting fighting/battle"
)
layer_target() {
  case $1 in
    engine) echo rb_engine_runtime ;;
    game/*) echo "rb_game_${1#game/}" ;;
    *) echo "rb_$1" ;;
  esac
}
declare -A GAME_INCLUDES=()
for folder in "${!GAME_ALLOWED[@]}"; do
  for layer in ${GAME_ALLOWED[$folder]}; do
    GAME_INCLUDES[$folder]+=" ${LAYER_PREFIXES[$layer]:-$layer}"
  done
done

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
      folder=${file%/*}
      [[ -v GAME_ALLOWED[$folder] ]] || { report "$where" "folder $folder is not a known game module"; continue; }
      target=${include%/*}
      [[ $target == "$folder" ]] && continue
      ok=0
      for allowed in ${GAME_INCLUDES[$folder]}; do [[ $target == "$allowed" ]] && ok=1; done
      [[ $ok == 1 ]] || report "$where" "$folder may include only: ${GAME_ALLOWED[$folder]}"
      ;;
  esac
done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "' platform game app tests bench)

# Each rb_module(...) of game/CMakeLists.txt: its folder (DIR) must link exactly the layers above.
sorted() { tr ' ' '\n' <<< "$*" | grep -v '^$' | sort | tr '\n' ' '; }
declare -A GAME_LINKED=()
while IFS= read -r module; do
  read -ra words <<< "${module//[()]/ }"
  name=${words[1]} dir="" deps="" key=""
  for word in "${words[@]:2}"; do
    case $word in
      DIR|ROOT|DEPS|PUBLIC_LIBS|PRIVATE_LIBS) key=$word ;;
      *) case $key in
           DIR) dir=${word#\$\{CMAKE_CURRENT_SOURCE_DIR\}} ;;
           DEPS) deps+=" $word" ;;
         esac ;;
    esac
  done
  folder=game${dir}
  if [[ ! -v GAME_ALLOWED[$folder] ]]; then
    report "game/CMakeLists.txt: $name" "folder $folder is not a known game module"
    continue
  fi
  GAME_LINKED[$folder]=1
  want=""
  for layer in ${GAME_ALLOWED[$folder]}; do want+=" $(layer_target "$layer")"; done
  [[ $(sorted $deps) == "$(sorted $want)" ]] ||
    report "game/CMakeLists.txt: $name DEPS$deps" "$folder must link exactly:$want"
done < <(tr '\n' ' ' < game/CMakeLists.txt | grep -o 'rb_module([^)]*)')
for folder in "${!GAME_ALLOWED[@]}"; do
  [[ -v GAME_LINKED[$folder] ]] || report "game/CMakeLists.txt" "no rb_module for $folder"
done

if [[ $status == 0 ]]; then echo "layers: every include follows the layering"; fi
exit $status
