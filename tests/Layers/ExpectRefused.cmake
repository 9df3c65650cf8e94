# Builds a probe that includes a header from across a layer's line and passes
# only when the compiler could not find that header.
# The compiler runs without ccache: a test leaves nothing in the home folder.
set(ENV{CCACHE_DISABLE} 1)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: \"${HEADER}\" is reachable across the line")
endif()
string(FIND "${output}" "${HEADER}: No such file or directory" found)
if(found EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed for another reason:\n${output}")
endif()
