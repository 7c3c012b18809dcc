# cmake --install into a scratch prefix puts the programs, the shipped seasons, the manual
# pages, the documents and the completion in place, and the installed programs tell their
# version. The installed program, started outside a season with a scratch home, makes its
# season there the first time (and is stopped after that by having no terminal).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
set(PROJECT_NAME spreadwise)  # the documents go in share/doc/spreadwise
include(GNUInstallDirs)
foreach(file ${CMAKE_INSTALL_BINDIR}/spreadwise ${CMAKE_INSTALL_BINDIR}/spw-season
             ${CMAKE_INSTALL_DATADIR}/spreadwise/SCHED95P.DAT ${CMAKE_INSTALL_DATADIR}/spreadwise/SPW1994.DAT
             ${CMAKE_INSTALL_DATADIR}/spreadwise/TEAMS95P.DAT ${CMAKE_INSTALL_DATADIR}/spreadwise/NAMES95P.TXT
             ${CMAKE_INSTALL_DATADIR}/spreadwise/SPW.IDX
             ${CMAKE_INSTALL_DATADIR}/spreadwise/SPW.TXT ${CMAKE_INSTALL_DATADIR}/spreadwise/SPW-OPN.DAT
             ${CMAKE_INSTALL_DATADIR}/spreadwise/DATA-SOURCES.md
             ${CMAKE_INSTALL_DATADIR}/spreadwise/seasons/2024/SCHED24P.DAT
             ${CMAKE_INSTALL_DATADIR}/spreadwise/seasons/2024/SHAPE24P.TXT
             ${CMAKE_INSTALL_DATADIR}/spreadwise/seasons/1990/SPW-OPN.DAT
             ${CMAKE_INSTALL_DOCDIR}/README.md ${CMAKE_INSTALL_DOCDIR}/LICENSE
             ${CMAKE_INSTALL_DATADIR}/bash-completion/completions/spw-season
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
  if(page MATCHES "@[A-Z_]+@")
    message(FATAL_ERROR "${program}.1 is not configured: ${CMAKE_MATCH_0}")
  endif()
endforeach()
# The installed season passes its own check.
execute_process(COMMAND ${PREFIX}/${CMAKE_INSTALL_BINDIR}/spw-season check ${PREFIX}/${CMAKE_INSTALL_DATADIR}/spreadwise
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "spw-season check on the installed season: ${out}")
endif()
file(READ ${PREFIX}/${CMAKE_INSTALL_MANDIR}/man1/spreadwise.1 page)
string(FIND "${page}" "${SHARE}" at)
if(at LESS 0)
  message(FATAL_ERROR "spreadwise.1 does not name the configured ${SHARE}")
endif()

# run_installed(HOME XDG_DATA_HOME): the installed program run from a directory that holds
# no season, with no SPREADWISE_DIR; its standard error in said.
set(elsewhere ${PREFIX}/not-a-season)
file(MAKE_DIRECTORY ${elsewhere})
macro(run_installed home xdg)
  set(settings HOME=${home})
  if(NOT "${xdg}" STREQUAL "")
    list(APPEND settings XDG_DATA_HOME=${xdg})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SPREADWISE_DIR --unset=XDG_DATA_HOME ${settings}
                          ${PREFIX}/${CMAKE_INSTALL_BINDIR}/spreadwise
                  WORKING_DIRECTORY ${elsewhere} INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE said)
endmacro()

set(home ${PREFIX}/home)
set(made ${home}/.local/share/spreadwise)
run_installed(${home} "")
if(NOT said MATCHES "spreadwise: made the 1995 season in ${made} from the installed one in ${PREFIX}/${CMAKE_INSTALL_DATADIR}/spreadwise\n")
  message(FATAL_ERROR "the first run said: ${said}")
endif()
file(GLOB made_files RELATIVE ${made} ${made}/*)
list(SORT made_files)
if(NOT made_files STREQUAL "NAMES95P.TXT;SCHED95P.DAT;SPW1994.DAT;TEAMS95P.DAT")
  message(FATAL_ERROR "the made season holds ${made_files}, not the data files alone")
endif()
# The made season, whose help and picture are the installed ones, passes the installed check.
execute_process(COMMAND ${PREFIX}/${CMAKE_INSTALL_BINDIR}/spw-season check ${made}
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "no problems found\n")
  message(FATAL_ERROR "spw-season check on the made season: ${out}")
endif()
file(WRITE ${made}/SCHED95P.DAT "entered")
run_installed(${home} "")
file(READ ${made}/SCHED95P.DAT kept)
if(NOT kept STREQUAL "entered" OR said MATCHES "made")
  message(FATAL_ERROR "the second run replaced the schedule or made the season again: ${said}")
endif()
# XDG_DATA_HOME names the place; ~/spreadwise, once there, is used where it is.
run_installed(${home} ${PREFIX}/data)
if(NOT EXISTS ${PREFIX}/data/spreadwise/SCHED95P.DAT OR NOT said MATCHES "made the 1995 season in ${PREFIX}/data/spreadwise")
  message(FATAL_ERROR "XDG_DATA_HOME was not followed: ${said}")
endif()
file(MAKE_DIRECTORY ${home}/spreadwise)
run_installed(${home} ${PREFIX}/data)
if(NOT EXISTS ${home}/spreadwise/SCHED95P.DAT)
  message(FATAL_ERROR "an existing ~/spreadwise was not used: ${said}")
endif()

file(REMOVE_RECURSE ${PREFIX})
