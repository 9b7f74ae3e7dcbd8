# The game's pictures packed into a browser program's file system, into FOLDER ("/" for the
# current folder): emscripten's --preload-file for each, and a relink when one changes.
function(zentrix_preload_pictures target folder)
  file(GLOB pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.bmp)
  set(preload)
  foreach(picture ${pictures})
    get_filename_component(name ${picture} NAME)
    list(APPEND preload "SHELL:--preload-file ${picture}@${folder}${name}")
  endforeach()
  target_link_options(${target} PRIVATE ${preload})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${pictures})
endfunction()
