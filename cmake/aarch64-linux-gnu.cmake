# Cross-building the Linux program for 64-bit ARM (a Raspberry Pi on 64-bit Raspberry Pi OS, any
# Debian arm64) with Debian's cross toolchain, against Debian's arm64 libraries installed beside
# the machine's own (multiarch: dpkg --add-architecture arm64, libgtk-3-dev:arm64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(ZENTRIX_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${ZENTRIX_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZENTRIX_CROSS_TRIPLET}-g++)
# The multiarch folders: /usr/lib/aarch64-linux-gnu and its pkgconfig and cmake folders.
set(CMAKE_LIBRARY_ARCHITECTURE ${ZENTRIX_CROSS_TRIPLET})
set(PKG_CONFIG_EXECUTABLE ${ZENTRIX_CROSS_TRIPLET}-pkg-config CACHE FILEPATH "")

# Programs built here run on this machine through qemu-user (ctest and try_run put it before
# them), with the arm64 loader and C library of the multiarch packages (libc6:arm64, which the
# arm64 GTK stands on), as on a Raspberry Pi. Not -L /usr/aarch64-linux-gnu: that root's loader is
# the cross toolchain's, another build than the multiarch C library the loader then finds, and a
# forked child of such a pair hangs.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# The Debian architecture of the package packed from this build.
set(ZENTRIX_DEB_ARCHITECTURE arm64)
