# The Debian package of the Linux program: install rules for what a desktop game brings, and
# CPack's DEB settings. `make deb` builds it from a Release tree; `make test` packs the test tree.
#
#   /usr/games/zentrix                  the launcher: the player's folder, then the game in it
#   /usr/libexec/zentrix/zentrix        the game itself, off the PATH
#   /usr/share/zentrix/*.bmp            the pictures
#   /usr/share/applications/zentrix.desktop, /usr/share/icons/hicolor/*/apps/zentrix.png
#   /usr/share/man/man6/zentrix.6.gz, /usr/share/doc/zentrix/{copyright,changelog.gz}
#   /usr/share/metainfo/zentrix.metainfo.xml   what software centres list (AppStream)
#
# Destinations are relative to the install prefix (/usr in the package), and the launcher finds
# the game and the pictures relative to itself: one layout, written down here only.
if(NOT TARGET zentrix)
  message(STATUS "No Linux program: no Debian package")
  return()
endif()

set(ZENTRIX_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(ZENTRIX_INSTALL_LAUNCHER games)
set(ZENTRIX_INSTALL_GAME libexec/zentrix)
set(ZENTRIX_INSTALL_PICTURES share/zentrix)

# The version, the maintainer and the date come from the changelog's newest entry, read in
# cmake/version.cmake (the Windows program's version resource reads the same).
string(REGEX MATCH "[0-9]+ [A-Z][a-z]+ [0-9]+" ZENTRIX_DATE "${ZENTRIX_CHANGELOG_DATE}")
# The same day as YYYY-MM-DD, for the AppStream release.
string(REGEX MATCH "^([0-9]+) ([A-Z][a-z]+) ([0-9]+)$" day "${ZENTRIX_DATE}")
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
if(month LESS 0)
  message(FATAL_ERROR "packaging/changelog: no date in its newest entry's trailer")
endif()
math(EXPR month "${month} + 1")
foreach(part day month)
  string(LENGTH "${${part}}" digits)
  if(digits EQUAL 1)
    set(${part} "0${${part}}")
  endif()
endforeach()
set(ZENTRIX_RELEASE_DATE "${year}-${month}-${day}")

file(RELATIVE_PATH ZENTRIX_LAUNCHER_TO_GAME /p/${ZENTRIX_INSTALL_LAUNCHER}
     /p/${ZENTRIX_INSTALL_GAME}/zentrix)
file(RELATIVE_PATH ZENTRIX_LAUNCHER_TO_PICTURES /p/${ZENTRIX_INSTALL_LAUNCHER}
     /p/${ZENTRIX_INSTALL_PICTURES})
set(staged ${CMAKE_BINARY_DIR}/packaging)
configure_file(${ZENTRIX_PACKAGING_DIR}/zentrix.in ${staged}/zentrix @ONLY)
configure_file(${ZENTRIX_PACKAGING_DIR}/zentrix.6.in ${staged}/zentrix.6 @ONLY)
configure_file(${ZENTRIX_PACKAGING_DIR}/zentrix.metainfo.xml.in ${staged}/zentrix.metainfo.xml @ONLY)

# Debian wants the changelog and the manual page gzipped at the highest level, without a
# timestamp.
foreach(doc changelog zentrix.6)
  if(doc STREQUAL changelog)
    set(source ${ZENTRIX_PACKAGING_DIR}/changelog)
  else()
    set(source ${staged}/${doc})
  endif()
  add_custom_command(OUTPUT ${staged}/${doc}.gz
    COMMAND sh -c "gzip -9nc < \"$1\" > \"$2\"" gzip ${source} ${staged}/${doc}.gz
    DEPENDS ${source} VERBATIM)
  list(APPEND ZENTRIX_PACKAGE_DOCS ${staged}/${doc}.gz)
endforeach()
add_custom_target(zentrix_package_docs ALL DEPENDS ${ZENTRIX_PACKAGE_DOCS})

install(TARGETS zentrix RUNTIME DESTINATION ${ZENTRIX_INSTALL_GAME})
install(PROGRAMS ${staged}/zentrix DESTINATION ${ZENTRIX_INSTALL_LAUNCHER})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${ZENTRIX_INSTALL_PICTURES}
        FILES_MATCHING PATTERN "*.bmp")
install(FILES ${ZENTRIX_PACKAGING_DIR}/zentrix.desktop DESTINATION share/applications)
install(FILES ${staged}/zentrix.metainfo.xml DESTINATION share/metainfo)
foreach(size 48 64 128)
  install(FILES ${ZENTRIX_PACKAGING_DIR}/icons/zentrix_${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zentrix.png)
endforeach()
install(FILES ${staged}/zentrix.6.gz DESTINATION share/man/man6)
install(FILES ${ZENTRIX_PACKAGING_DIR}/copyright ${staged}/changelog.gz
        DESTINATION share/doc/zentrix)

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME zentrix)
set(CPACK_PACKAGE_VERSION ${ZENTRIX_VERSION})
set(CPACK_PACKAGE_VENDOR "Zentrix team")
set(CPACK_PACKAGE_CONTACT ${ZENTRIX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-player arcade space shooter")
# Lines of at most 80 columns; an empty line is a paragraph break.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Your fighter flies low over a falling starfield while waves of aliens wander\n"
  "the sky and fire aimed shots at you. Four weapons, five combinations that\n"
  "pickups unlock and LimitBreak special attacks with wingman squadrons fight\n"
  "them off, and a top-ten table keeps the best scores.\n"
  "\n"
  "The zentrix command gives every player on the machine a folder of their own\n"
  "for the high-score table, and for pictures of their own in place of the\n"
  "installed ones.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories as Debian expects them whatever the umask of the one who packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross-build packs for the architecture its toolchain file names (arm64); dpkg-shlibdeps then
# looks for the dependencies among that architecture's libraries, told so at pack time.
if(ZENTRIX_DEB_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ZENTRIX_DEB_ARCHITECTURE})
  set(CPACK_PROJECT_CONFIG_FILE ${staged}/cpack_host_arch.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "set(ENV{DEB_HOST_ARCH} ${ZENTRIX_DEB_ARCHITECTURE})\n")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZENTRIX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries (GTK 3 and what it stands on) come from dpkg-shlibdeps, not a list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
