# `quorlet --lang en` speaks English for the run (a restart's tip), the default is Chinese, and a
# language the game does not speak is refused with a message and exit code 2.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/restart.txt" "wait-idle\ntap-object RestartLevel\nwait-idle\n")
foreach(run "en;Restarts left: 1" "default;还有1次重置机会！")
  list(GET run 0 name)
  list(GET run 1 tip)
  set(lang)
  if(NOT name STREQUAL "default")
    set(lang --lang ${name})
  endif()
  execute_process(
    COMMAND "${QUORLET}" --headless ${lang} --input "${WORK}/restart.txt" --data "${WORK}/data-${name}"
            --events "${WORK}/events-${name}.jsonl"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors
    TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "quorlet --headless ${lang} failed (${result}): ${errors}")
  endif()
  file(READ "${WORK}/events-${name}.jsonl" log)
  string(FIND "${log}" "\"text\":\"${tip}\",\"time\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: no tip \"${tip}\" in the event log:\n${log}")
  endif()
endforeach()
foreach(bad "--lang;fr" "--lang=en-US" "--lang")
  execute_process(COMMAND "${QUORLET}" --headless --frames 1 ${bad} RESULT_VARIABLE code ERROR_VARIABLE message)
  if(NOT code EQUAL 2 OR NOT message MATCHES "--lang needs")
    message(FATAL_ERROR "${bad} gave ${code}: ${message}")
  endif()
endforeach()
