# The Windows installer, zentrix-setup.exe in the build folder, made by NSIS's makensis from
# packaging/windows/zentrix.nsi: the stripped zentrix.exe, README.txt for Windows players (CR LF
# line ends) and the pictures, as the zip has them. `make windows-installer` builds it.
find_program(ZENTRIX_MAKENSIS makensis)
find_program(ZENTRIX_MINGW_STRIP ${ZENTRIX_MINGW_PREFIX}-strip)
if(NOT ZENTRIX_MAKENSIS OR NOT ZENTRIX_MINGW_STRIP)
  message(STATUS "No Windows installer: it needs makensis (Debian's nsis) and MinGW-w64's strip")
  return()
endif()

set(stage ${CMAKE_BINARY_DIR}/installer)
set(setup ${CMAKE_BINARY_DIR}/zentrix-setup.exe)
set(script ${CMAKE_SOURCE_DIR}/packaging/windows/zentrix.nsi)
set(readme ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt)
set(icon ${CMAKE_SOURCE_DIR}/packaging/icons/zentrix.ico)
file(GLOB pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.bmp)
if(NOT pictures)
  message(FATAL_ERROR "no pictures in assets/ (make assets writes them)")
endif()
# The uninstaller deletes what the installer brought, by name.
set(deletes "")
foreach(picture ${pictures})
  get_filename_component(name ${picture} NAME)
  string(APPEND deletes "Delete \"$INSTDIR\\${name}\"\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/installer-pictures.nsh "${deletes}")
string(REPLACE "," "." dotted ${ZENTRIX_VERSION_NUMBERS})

add_custom_command(OUTPUT ${setup}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  # The symbols serve only a debugger: more than half the file.
  COMMAND ${ZENTRIX_MINGW_STRIP} -o ${stage}/zentrix.exe $<TARGET_FILE:zentrix>
  COMMAND sh -c "sed 's/$/\\r/' \"$1\" > \"$2\"" sed ${readme} ${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${pictures} ${stage}
  # Warnings are errors; only they and errors are printed.
  COMMAND ${ZENTRIX_MAKENSIS} -V2 -WX -DVERSION=${ZENTRIX_VERSION} -DVERSION_NUMBERS=${dotted}
          -DSTAGE=${stage} -DPICTURES=${CMAKE_BINARY_DIR}/installer-pictures.nsh -DICON=${icon}
          -DOUTFILE=${setup} ${script}
  DEPENDS zentrix ${script} ${readme} ${icon} ${pictures}
          ${CMAKE_BINARY_DIR}/installer-pictures.nsh
  COMMENT "Making the Windows installer zentrix-setup.exe"
  VERBATIM)
add_custom_target(zentrix_installer DEPENDS ${setup})
