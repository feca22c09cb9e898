# A symbolic link planted in the data folder where the game writes one of its files must never
# be written through: for each file the game writes, a fresh folder gets a link by that name to a
# file outside it, the game plays a level to its win (which writes every file), and the file
# outside must be as it was. Where the game refuses the link rather than replacing it, the log
# says so. -DONLY=NAME runs one case.
cmake_policy(SET CMP0007 NEW)
set(targets
    # name in the data folder | whether the game says it refused the link
    "quorlet.log|refused"
    "analytics.jsonl|refused"
    "prefs.json.tmp|"
    "device-id.tmp|"
    "TempLevels.yaml|"
    "prefs.json|"
    "device-id|"
    "SavedLevels.yaml|"
    "data-folder.lock|")
file(REMOVE_RECURSE "${WORK}")
foreach(entry ${targets})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  if(ONLY AND NOT name STREQUAL ONLY)
    continue()
  endif()
  list(LENGTH parts count)
  set(refused "")
  if(count GREATER 1)
    list(GET parts 1 refused)
  endif()
  set(case "${WORK}/${name}")
  file(MAKE_DIRECTORY "${case}/data")
  set(victim "${case}/outside.txt")
  file(WRITE "${victim}" "a file outside the data folder\n")
  file(CREATE_LINK "${victim}" "${case}/data/${name}" SYMBOLIC)
  execute_process(
    COMMAND "${QUORLET}" --headless --input "${SCRIPT}" --data "${case}/data" --events "${case}/events.jsonl"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors
    TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: quorlet --headless failed (${result}): ${errors}")
  endif()
  file(READ "${victim}" after)
  if(NOT after STREQUAL "a file outside the data folder\n")
    string(SUBSTRING "${after}" 0 300 start)
    message(FATAL_ERROR "${name}: the game wrote through the link planted in its place:\n${start}")
  endif()
  file(READ "${case}/events.jsonl" log)
  string(FIND "${log}" "\"type\":\"win\"" won)
  if(won EQUAL -1)
    message(FATAL_ERROR "${name}: the level was not won, so not every file was written:\n${log}")
  endif()
  if(refused)
    string(FIND "${log}" "a symbolic link is in its place; it is not followed" said)
    if(said EQUAL -1)
      message(FATAL_ERROR "${name}: the link was refused without a word in the log:\n${log}")
    endif()
  endif()
endforeach()
