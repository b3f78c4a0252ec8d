# Cross build for the handheld's CPU: 32-bit ARM, hard float. Libraries come
# from the sysroot that scripts/armhf-sysroot unpacks; programs run under
# qemu-arm with that sysroot as their root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORVANE_ARMHF_SYSROOT)
if(NOT MORVANE_ARMHF_SYSROOT)
  message(FATAL_ERROR "set MORVANE_ARMHF_SYSROOT to the unpacked armhf libraries")
endif()
set(CMAKE_FIND_ROOT_PATH ${MORVANE_ARMHF_SYSROOT} /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-arm -L ${MORVANE_ARMHF_SYSROOT})
include_directories(SYSTEM ${MORVANE_ARMHF_SYSROOT}/usr/include
                    ${MORVANE_ARMHF_SYSROOT}/usr/include/arm-linux-gnueabihf)
link_directories(${MORVANE_ARMHF_SYSROOT}/usr/lib/arm-linux-gnueabihf)
# SDL's own dependencies are in the sysroot for running, not as -dev files
# for linking.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--allow-shlib-undefined -Wl,-rpath-link,${MORVANE_ARMHF_SYSROOT}/usr/lib/arm-linux-gnueabihf")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${MORVANE_ARMHF_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${MORVANE_ARMHF_SYSROOT}/usr/lib/arm-linux-gnueabihf/pkgconfig:${MORVANE_ARMHF_SYSROOT}/usr/share/pkgconfig)
