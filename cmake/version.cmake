# The game's version, in one place: the newest entry of packaging/changelog names it, and with it
# the maintainer. The Debian package and the Windows program's version resource both read it here.
#
#   ZENTRIX_VERSION          the version as written there (0.1.0)
#   ZENTRIX_VERSION_NUMBERS  four numbers for Windows (0,1,0,0): the dotted numbers it starts
#                            with, filled with zeros
#   ZENTRIX_MAINTAINER, ZENTRIX_CHANGELOG_DATE   the entry's trailer
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog ZENTRIX_CHANGELOG)
list(GET ZENTRIX_CHANGELOG 0 entry)
string(REGEX MATCH "^zentrix \\(([^)]+)\\)" entry "${entry}")
set(ZENTRIX_VERSION ${CMAKE_MATCH_1})
list(FILTER ZENTRIX_CHANGELOG INCLUDE REGEX "^ -- ")
list(GET ZENTRIX_CHANGELOG 0 trailer)
string(REGEX MATCH "^ -- (.+>)  (.+)$" trailer "${trailer}")
set(ZENTRIX_MAINTAINER ${CMAKE_MATCH_1})
set(ZENTRIX_CHANGELOG_DATE ${CMAKE_MATCH_2})
if(NOT ZENTRIX_VERSION OR NOT ZENTRIX_MAINTAINER)
  message(FATAL_ERROR "packaging/changelog: no version or maintainer in its newest entry")
endif()
unset(ZENTRIX_CHANGELOG)

string(REGEX MATCH "^([0-9]+)(\\.([0-9]+))?(\\.([0-9]+))?(\\.([0-9]+))?" numbers "${ZENTRIX_VERSION}")
if(NOT numbers)
  message(FATAL_ERROR "packaging/changelog: version ${ZENTRIX_VERSION} does not start with a number")
endif()
set(ZENTRIX_VERSION_NUMBERS ${CMAKE_MATCH_1})
foreach(i 3 5 7)
  if("${CMAKE_MATCH_${i}}" STREQUAL "")
    string(APPEND ZENTRIX_VERSION_NUMBERS ",0")
  else()
    string(APPEND ZENTRIX_VERSION_NUMBERS ",${CMAKE_MATCH_${i}}")
  endif()
endforeach()
