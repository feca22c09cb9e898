#!/usr/bin/env bash
# The layering check on a small made-up tree: a clean tree passes, and each kind of forbidden
# include (across layers, and against the order of the view's rooms) fails with a line that
# names the file, the include and the rule.
#   forbidden-include.sh CHECK_LAYERS_PY
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/src/{base,core/data,core/game,engine/scene,platform/gl,services} "$tree"/src/view/{tuning,board,play,hud} \
         "$tree"/tools "$tree"/tests
touch "$tree"/src/base/Utf8.h "$tree"/src/core/data/Point.h "$tree"/src/core/game/GameBoard.h \
      "$tree"/src/engine/scene/Scene.h "$tree"/src/view/play/PuzzleView.h "$tree"/src/services/Ads.h \
      "$tree"/tests/Helper.h
printf '#include "base/Utf8.h"\n' >"$tree"/src/core/game/Grid.cpp
printf '#include "core/data/Point.h"\n#include "base/Utf8.h"\n' >"$tree"/src/engine/scene/Scene.cpp
printf '#include "core/game/GameBoard.h"\n' >"$tree"/tools/Tool.cpp
touch "$tree"/src/view/tuning/GameDef.h "$tree"/src/view/board/NodeView.h "$tree"/src/view/hud/MoveDisplay.h
printf '#include "services/Ads.h"\n#include "view/board/NodeView.h"\n#include "view/hud/MoveDisplay.h"\n' \
  >"$tree"/src/view/play/PuzzleView.cpp
printf '#include "view/tuning/GameDef.h"\n' >"$tree"/src/view/board/NodeView.cpp
out="$(python3 "$check" --root "$tree")" || { echo "a clean tree failed: $out" >&2; exit 1; }

expect_failure() { # FILE LINE MESSAGE-PART
  local out
  if out="$(python3 "$check" --root "$tree")"; then
    echo "forbidden include in $1 passed" >&2; exit 1
  fi
  grep -qF -- "$1:$2: " <<<"$out" || { echo "no line for $1:$2 in: $out" >&2; exit 1; }
  grep -qF -- "$3" <<<"$out" || { echo "no \"$3\" in: $out" >&2; exit 1; }
}
printf '#include "engine/scene/Scene.h"\n' >>"$tree"/src/core/game/Grid.cpp
expect_failure src/core/game/Grid.cpp 2 'includes "engine/scene/Scene.h": core may use base, core only'
printf '#include "base/Utf8.h"\n' >"$tree"/src/core/game/Grid.cpp

printf '#include "core/game/GameBoard.h"\n' >>"$tree"/src/engine/scene/Scene.cpp
expect_failure src/engine/scene/Scene.cpp 3 "engine may use base, core's plain value types"
printf '#include "core/data/Point.h"\n' >"$tree"/src/engine/scene/Scene.cpp

printf '#include "view/play/PuzzleView.h"\n' >"$tree"/src/services/Ads.cpp
expect_failure src/services/Ads.cpp 1 'services may use'
rm "$tree"/src/services/Ads.cpp

printf '#include "core/game/GameBoard.h"\n' >"$tree"/src/platform/gl/Gl.cpp
expect_failure src/platform/gl/Gl.cpp 1 'platform may use base, engine, platform only'
rm "$tree"/src/platform/gl/Gl.cpp

printf '#include "engine/scene/Scene.h"\n' >>"$tree"/tools/Tool.cpp
expect_failure tools/Tool.cpp 2 'tools may use base, core, tools only'
printf '#include "core/game/GameBoard.h"\n' >"$tree"/tools/Tool.cpp

printf '#include <gtest/gtest.h>\n' >"$tree"/src/core/game/GridTests.cpp
expect_failure src/core/game/GridTests.cpp 1 'the test framework belong to tests'
rm "$tree"/src/core/game/GridTests.cpp

printf '#include "../../../tests/Helper.h"\n' >"$tree"/src/view/play/Oops.cpp
expect_failure src/view/play/Oops.cpp 1 'only test programs may use tests/'
rm "$tree"/src/view/play/Oops.cpp

# Inside view: the board lies below the board in play, and beside the HUD.
printf '#include "view/play/PuzzleView.h"\n' >>"$tree"/src/view/board/NodeView.cpp
expect_failure src/view/board/NodeView.cpp 2 \
  'includes "view/play/PuzzleView.h": view/board may use the view rooms tuning, audio, board only'
printf '#include "view/tuning/GameDef.h"\n' >"$tree"/src/view/board/NodeView.cpp
printf '#include "view/board/NodeView.h"\n' >"$tree"/src/view/hud/Robot.cpp
expect_failure src/view/hud/Robot.cpp 1 'view/hud may use the view rooms tuning, audio, hud only'
rm "$tree"/src/view/hud/Robot.cpp
printf '#include "view/tuning/GameDef.h"\n' >"$tree"/src/view/Loose.cpp
expect_failure src/view/Loose.cpp 1 'is in no room of view'
rm "$tree"/src/view/Loose.cpp
echo "forbidden-include: passed"
