# Runs one soak seed twice, quietly and with every action printed, and fails unless both took the same course:
# the log must not change what the run does, or a failing seed could not be watched as it fails.
# Called as: cmake -DTOOL=<meridian-dev> -P SoakCourse.cmake
set(args soak --seed 2 --minutes 3 --launches 2 --menu-seconds 10 --turn-every 15)
foreach(run quiet verbose)
  set(extra)
  if(run STREQUAL "verbose")
    set(extra --verbose)
  endif()
  execute_process(COMMAND ${TOOL} ${args} ${extra} OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err_${run}
                  RESULT_VARIABLE result_${run})
  string(REGEX MATCH "\"course\":\"[0-9a-f]+\"" course_${run} "${out_${run}}")
  if(course_${run} STREQUAL "")
    message(FATAL_ERROR "the ${run} run printed no course (exit ${result_${run}}):\n${err_${run}}")
  endif()
  string(REGEX MATCH "soak failed[^\n]*" failure_${run} "${err_${run}}")
endforeach()
if(NOT course_quiet STREQUAL course_verbose OR NOT failure_quiet STREQUAL failure_verbose)
  message(FATAL_ERROR "the log changed the run: ${course_quiet} '${failure_quiet}' without it, "
                      "${course_verbose} '${failure_verbose}' with it")
endif()
