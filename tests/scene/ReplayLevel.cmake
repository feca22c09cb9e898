# Plays one shipped level to its win in the game, the way a player would: the level tool's solver
# gives the fewest-push line of swipes, an input script swipes each node (swipe-node) and waits
# for the board to come to rest (wait-idle), and `quorlet --headless --level N` runs it. Then the
# event log must show every swipe accepted, no script error and one win of the level with the
# move count and best score that the level tool's `play` computes for the same swipes, and the
# saved copy must keep that best score (a won level is stored ready to be played again).
#
# A second run plays the solution without its last swipe, so the level is left in the middle,
# usually with an arc held: the saved copy, read back by the level tool, must show the same
# board, move count, best score and held arc as the tool's `play` of the same swipes.
#
#   cmake -DQUORLET=... -DLEVELS_TOOL=... -DPACK=... -DLEVEL=N -DWORK=... -P ReplayLevel.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_tool out)
  execute_process(COMMAND "${LEVELS_TOOL}" ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "quorlet-levels ${ARGN} failed (${result}): ${errors}${output}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# The state line of `play`: moves=M best=B win=... held=...
function(state_of output moves best)
  if(NOT output MATCHES "moves=([0-9]+) best=([0-9]+) win=([a-z]+)")
    message(FATAL_ERROR "no state line in:\n${output}")
  endif()
  set(${moves} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${best} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# The solution: "level N: par P" and then the swipes on the next line.
run_tool(solved solve "${PACK}" ${LEVEL})
string(REGEX MATCH "par ([0-9]+)\n([^\n]*)" found "${solved}")
if(NOT found)
  message(FATAL_ERROR "the solver found no win for level ${LEVEL}:\n${solved}")
endif()
set(par "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" line)
separate_arguments(swipes UNIX_COMMAND "${line}")
list(LENGTH swipes count)
if(count EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: the solution has no swipes")
endif()

# Runs the game on the level with the swipes in a fresh data folder DIR.
function(play_in_game dir)
  set(script "# level ${LEVEL}: swipes of the solver's line\nwait-idle\n")
  foreach(swipe IN LISTS ARGN)
    string(REPLACE "," " " words "${swipe}")
    string(APPEND script "swipe-node ${words}\nwait-idle\n")
  endforeach()
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/replay.txt" "${script}")
  execute_process(
    COMMAND "${QUORLET}" --headless --level ${LEVEL} --input "${dir}/replay.txt" --data "${dir}/data"
            --events "${dir}/events.jsonl"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors
    TIMEOUT 300)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "quorlet --headless --level ${LEVEL} failed (${result}): ${errors}")
  endif()
  if(NOT EXISTS "${dir}/data/SavedLevels.yaml")
    message(FATAL_ERROR "level ${LEVEL}: nothing was saved")
  endif()
endfunction()

# What `play` prints after its swipe lines: the board's picture and the state line.
function(position_of output out)
  string(REGEX REPLACE "(^|\n)-?[0-9]+,-?[0-9]+,[A-Za-z]+ [^\n]*" "" position "${output}")
  string(STRIP "${position}" position)
  set(${out} "${position}" PARENT_SCOPE)
endfunction()

play_in_game("${WORK}/win" ${swipes})
# The log holds the services' Chinese messages: read as UTF-8, or the lines break at them.
file(STRINGS "${WORK}/win/events.jsonl" entries ENCODING UTF-8)
set(accepted 0)
set(wins 0)
foreach(entry IN LISTS entries)
  string(JSON type GET "${entry}" type)
  if(type STREQUAL "error")
    message(FATAL_ERROR "level ${LEVEL}: the script could not be carried out: ${entry}")
  elseif(type STREQUAL "move")
    string(JSON ok GET "${entry}" accepted)
    if(NOT ok)
      message(FATAL_ERROR "level ${LEVEL}: a swipe of the solution was refused: ${entry}")
    endif()
    math(EXPR accepted "${accepted} + 1")
  elseif(type STREQUAL "win")
    string(JSON won GET "${entry}" level)
    string(JSON win_moves GET "${entry}" moves)
    string(JSON win_best GET "${entry}" best)
    if(NOT won EQUAL LEVEL)
      message(FATAL_ERROR "level ${LEVEL}: a win of another level: ${entry}")
    endif()
    math(EXPR wins "${wins} + 1")
  endif()
endforeach()
if(NOT accepted EQUAL count)
  message(FATAL_ERROR "level ${LEVEL}: ${accepted} of ${count} swipes reached the board as moves")
endif()
if(NOT wins EQUAL 1)
  message(FATAL_ERROR "level ${LEVEL}: ${wins} wins in the event log, not one")
endif()

# What the level tool computes for the same swipes on the shipped pack ...
run_tool(played play "${PACK}" ${LEVEL} ${swipes})
state_of("${played}" tool_moves tool_best)
if(NOT played MATCHES "win=true")
  message(FATAL_ERROR "level ${LEVEL}: the level tool does not win with the solver's swipes:\n${played}")
endif()
# ... is what the win entry reports, and the saved copy keeps the best score and the win.
if(NOT win_moves EQUAL tool_moves OR NOT win_best EQUAL tool_best)
  message(FATAL_ERROR "level ${LEVEL}: the win entry says moves=${win_moves} best=${win_best}, the level "
                      "tool's play computes moves=${tool_moves} best=${tool_best}")
endif()
run_tool(reread play "${WORK}/win/data/SavedLevels.yaml" ${LEVEL})
state_of("${reread}" saved_moves saved_best)
if(NOT saved_best EQUAL tool_best OR NOT saved_moves EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: saved after the win moves=${saved_moves} best=${saved_best}; expected "
                      "a fresh board (moves=0) keeping best=${tool_best}")
endif()

# Left in the middle: everything but the last swipe.
math(EXPR last "${count} - 1")
set(prefix ${swipes})
list(REMOVE_AT prefix ${last})
play_in_game("${WORK}/left" ${prefix})
run_tool(tool_left play "${PACK}" ${LEVEL} ${prefix})
run_tool(saved_left play "${WORK}/left/data/SavedLevels.yaml" ${LEVEL})
position_of("${tool_left}" expected)
position_of("${saved_left}" actual)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "level ${LEVEL}: the saved copy after ${last} swipes reads back as\n${actual}\n"
                      "but the level tool's play of the same swipes gives\n${expected}")
endif()
string(REGEX MATCH "held=[^ ]*" held "${expected}")
message(STATUS "level ${LEVEL}: won in ${tool_moves} pushes (par ${par}); saved best=${saved_best}; "
               "left after ${last} swipes the saved copy matches (${held})")
