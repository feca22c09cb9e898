# Included at the start of the web configuration (CMAKE_PROJECT_TOP_LEVEL_INCLUDES of the `web`
# preset): builds the wasm libraries the first time, so that `cmake --preset web` works on a
# fresh clone without a separate step. scripts/setup-web.sh does the work and is idempotent.
set(_quorlet_web_sysroot "${CMAKE_SOURCE_DIR}/build/web-deps/sysroot")
if(NOT EXISTS "${_quorlet_web_sysroot}/.yaml-cpp.stamp" OR NOT EXISTS "${_quorlet_web_sysroot}/.libyaml.stamp")
  message(STATUS "Building yaml-cpp and libyaml for wasm (scripts/setup-web.sh)")
  execute_process(
    COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/setup-web.sh"
    RESULT_VARIABLE _quorlet_web_setup
    TIMEOUT 900)
  if(NOT _quorlet_web_setup EQUAL 0)
    message(FATAL_ERROR "scripts/setup-web.sh failed (${_quorlet_web_setup}); the web build needs yaml-cpp and libyaml for wasm")
  endif()
endif()
