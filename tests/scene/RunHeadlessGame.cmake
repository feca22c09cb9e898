# Runs `quorlet --headless` on the game from a script and checks its event log and data folder.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${QUORLET}" --headless --input "${SCRIPT}" --data "${WORK}/data" --events "${WORK}/events.jsonl"
  RESULT_VARIABLE result
  ERROR_VARIABLE errors
  TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quorlet --headless failed (${result}): ${errors}")
endif()
file(READ "${WORK}/events.jsonl" log)
foreach(expected
    "\"type\":\"level\""
    "\"mode\":\"list\""
    "\"kind\":\"pull\""
    "\"direction\":\"Right\""
    "\"clip\":\"MovePullMid\""
    "\"clip\":\"MenuSelect\""
    "\"type\":\"save\""
    "\"type\":\"quit\"")
  string(FIND "${log}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the event log lacks ${expected}:\n${log}")
  endif()
endforeach()
string(FIND "${log}" "\"type\":\"error\"" error_at)
if(NOT error_at EQUAL -1)
  message(FATAL_ERROR "the script hit an error:\n${log}")
endif()
foreach(kept prefs.json SavedLevels.yaml)
  if(NOT EXISTS "${WORK}/data/${kept}")
    message(FATAL_ERROR "no ${kept} was saved in the data folder")
  endif()
endforeach()
# A bad option is refused with a message and exit code 2.
execute_process(COMMAND "${QUORLET}" --frames ten RESULT_VARIABLE bad ERROR_VARIABLE message)
if(NOT bad EQUAL 2 OR NOT message MATCHES "whole number")
  message(FATAL_ERROR "a bad option gave ${bad}: ${message}")
endif()
