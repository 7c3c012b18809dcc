# Each layer compiles a header of its own and of the layers below it, and refuses one of a
# higher layer: a one-line file is compiled with the include folders that layer's library
# gives its code. Run by ctest with CXX, WORK and INCLUDES_<layer> ("|"-separated) defined.
cmake_minimum_required(VERSION 3.20)
# layer | headers it must reach | headers of higher layers it must not reach (comma-separated)
set(cases
  "base|base/text.hpp,base/cp437.hpp,base/keycodes.hpp|platform/terminal.hpp,store/records.hpp,ui/services.hpp"
  "platform|platform/terminal.hpp,base/cp437.hpp|store/records.hpp,ui/services.hpp"
  "store|store/records.hpp,store/state.hpp,store/helpfile.hpp,base/text.hpp|platform/terminal.hpp,ui/services.hpp,handicap/projection.hpp"
  "ui|ui/context.hpp,ui/services.hpp,ui/help.hpp,platform/terminal.hpp,store/state.hpp|handicap/projection.hpp,reports/lines.hpp,commands/data/commands.hpp"
  "calc|handicap/projection.hpp,handicap/analysis.hpp,reports/lines.hpp,store/records.hpp|ui/services.hpp,platform/terminal.hpp,commands/handicap/analysis.hpp"
  "commands|commands/handicap/analysis.hpp,commands/reports/commands.hpp,ui/VERTMENU.hpp,handicap/grading.hpp|shell/menu.hpp,shell/startup.hpp"
  "shell|shell/menu.hpp,commands/extras/colors.hpp|")
file(MAKE_DIRECTORY ${WORK})
set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 layer)
  list(GET parts 1 reached)
  list(LENGTH parts n)
  set(refused "")
  if(n GREATER 2)
    list(GET parts 2 refused)
  endif()
  string(REPLACE "," ";" reached "${reached}")
  string(REPLACE "," ";" refused "${refused}")
  string(REPLACE "|" ";" dirs "${INCLUDES_${layer}}")
  set(flags -std=c++20 -fsyntax-only)
  foreach(dir ${dirs})
    list(APPEND flags -I${dir})
  endforeach()
  foreach(kind reached refused)
    foreach(header ${${kind}})
      string(MAKE_C_IDENTIFIER "${layer}_${header}" name)
      set(source ${WORK}/${name}.cpp)
      file(WRITE ${source} "#include \"${header}\"\n")
      execute_process(COMMAND ${CXX} ${flags} ${source} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
      if(kind STREQUAL "reached" AND NOT rc EQUAL 0)
        string(APPEND failures "  ${layer} cannot include ${header}\n")
      elseif(kind STREQUAL "refused" AND rc EQUAL 0)
        string(APPEND failures "  ${layer} includes ${header} of a higher layer\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "The layers' walls do not hold:\n${failures}")
endif()
