# Runs the demo under a virtual X server, saves a screenshot and checks it is a real picture.
# Without xvfb-run the test prints the skip line that CTest's SKIP_REGULAR_EXPRESSION matches.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("xvfb-run not found (Debian package xvfb): skipping the demo screenshot test")
  return()
endif()
file(REMOVE ${OUT})
set(ENV{LIBGL_ALWAYS_SOFTWARE} 1)
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${DEMO} --screenshot ${OUT} --frames 3
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the demo failed (exit ${rc})")
endif()
execute_process(COMMAND ${CHECK} ${OUT} 1280 720 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot check failed")
endif()
