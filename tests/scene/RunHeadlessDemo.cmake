# Runs `quorlet --demo --headless` on the demo scene from a script and checks its event log.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${QUORLET}" --demo --headless --input "${SCRIPT}" --data "${WORK}/data" --events "${WORK}/events.jsonl"
  RESULT_VARIABLE result
  ERROR_VARIABLE errors
  TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quorlet --headless failed (${result}): ${errors}")
endif()
file(READ "${WORK}/events.jsonl" log)
foreach(expected
    "\"direction\":\"Right\""
    "\"direction\":\"Down\""
    "\"direction\":\"UpRight\""
    "\"kind\":\"tap\""
    "\"clip\":\"MovePullHigh\""
    "\"type\":\"quit\""
    "\"event\":\"demo.swipe\"")
  string(FIND "${log}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the event log lacks ${expected}:\n${log}")
  endif()
endforeach()
if(NOT EXISTS "${WORK}/data/prefs.json")
  message(FATAL_ERROR "no preferences were saved in the data folder")
endif()
# A bad option is refused with a message and exit code 2.
execute_process(COMMAND "${QUORLET}" --frames ten RESULT_VARIABLE bad ERROR_VARIABLE message)
if(NOT bad EQUAL 2 OR NOT message MATCHES "whole number")
  message(FATAL_ERROR "a bad option gave ${bad}: ${message}")
endif()
