# Cross-building the Windows program on Linux with Debian's MinGW-w64 (posix threads flavour).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZENTRIX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZENTRIX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENTRIX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENTRIX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZENTRIX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# stb_image is one header, the same for every target, but Debian installs it for the build
# machine only. Borrow that copy through a folder holding nothing else, so no other Linux header
# can leak into the Windows build.
if(EXISTS /usr/include/stb/stb_image.h)
  set(ZENTRIX_STB_ROOT ${CMAKE_BINARY_DIR}/borrowed-include)
  if(NOT EXISTS ${ZENTRIX_STB_ROOT}/stb)
    file(MAKE_DIRECTORY ${ZENTRIX_STB_ROOT})
    file(CREATE_LINK /usr/include/stb ${ZENTRIX_STB_ROOT}/stb SYMBOLIC)
  endif()
  set(CMAKE_CXX_FLAGS_INIT "-isystem ${ZENTRIX_STB_ROOT}")
endif()
