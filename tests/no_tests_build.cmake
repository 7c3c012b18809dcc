# Configures a scratch build with the tests off and GoogleTest and libvterm out of reach, and
# builds the program and the season tool: neither needs them.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK} -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring without the tests failed: ${out}${errors}")
endif()
file(READ ${WORK}/CMakeCache.txt cache)
if(cache MATCHES "VTERM_FOUND:INTERNAL=1" OR cache MATCHES "GTest_DIR:PATH=/")
  message(FATAL_ERROR "the build without tests still looked for GoogleTest or libvterm")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} -j2 --target spreadwise spw-season
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building without the tests failed: ${out}${errors}")
endif()
foreach(program spreadwise spw-season)
  execute_process(COMMAND ${WORK}/${program} --version RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^${program} ")
    message(FATAL_ERROR "${program} --version gave '${out}' (status ${status})")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
