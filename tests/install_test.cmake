# cmake --install into a scratch prefix puts the programs, the shipped season and the manual
# pages in place, and the installed programs tell their version.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
include(GNUInstallDirs)
foreach(file ${CMAKE_INSTALL_BINDIR}/spreadwise ${CMAKE_INSTALL_BINDIR}/spw-season
             ${CMAKE_INSTALL_DATADIR}/spreadwise/SCHED95P.DAT ${CMAKE_INSTALL_DATADIR}/spreadwise/SPW1994.DAT
             ${CMAKE_INSTALL_DATADIR}/spreadwise/TEAMS95P.DAT ${CMAKE_INSTALL_DATADIR}/spreadwise/SPW.IDX
             ${CMAKE_INSTALL_DATADIR}/spreadwise/SPW.TXT ${CMAKE_INSTALL_DATADIR}/spreadwise/SPW-OPN.DAT
             ${CMAKE_INSTALL_MANDIR}/man1/spreadwise.1 ${CMAKE_INSTALL_MANDIR}/man1/spw-season.1)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(program spreadwise spw-season)
  execute_process(COMMAND ${PREFIX}/${CMAKE_INSTALL_BINDIR}/${program} --version
                  RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^${program} ${VERSION}")
    message(FATAL_ERROR "${program} --version gave '${out}' (status ${status})")
  endif()
  file(READ ${PREFIX}/${CMAKE_INSTALL_MANDIR}/man1/${program}.1 page)
  if(NOT page MATCHES "\"Spreadwise ${VERSION}\"")
    message(FATAL_ERROR "${program}.1 does not carry the version ${VERSION}")
  endif()
endforeach()
# The installed season passes its own check.
execute_process(COMMAND ${PREFIX}/${CMAKE_INSTALL_BINDIR}/spw-season check ${PREFIX}/${CMAKE_INSTALL_DATADIR}/spreadwise
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "spw-season check on the installed season: ${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
