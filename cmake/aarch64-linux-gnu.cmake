# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, its
# tests run under qemu-aarch64 (Debian's qemu-user):
#   cmake -S . -B build-aarch64 --toolchain cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Debian's multiarch cross sysroot (libc6-dev-arm64-cross), and the arm64
# libraries installed through multiarch (libedit-dev:arm64), which live in
# /usr/lib/aarch64-linux-gnu of the build machine itself: libraries are
# searched in the sysroot, then under /, where only the target's own
# multiarch directory holds aarch64 libraries.
set(QUENDRAVO_AARCH64_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${QUENDRAVO_AARCH64_SYSROOT} /)
set(CMAKE_LIBRARY_PATH /usr/lib/aarch64-linux-gnu)
# pkg-config answers for the target, not for the build machine.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests of the cross build run under qemu when it is there; the dynamic
# loader and the C library come from the sysroot. The loader is told to look
# there first: where arm64 packages are also installed through multiarch, the
# machine's loader cache names their C library, a build that does not match
# the sysroot's loader. libedit, which only multiarch provides, is found by
# the loader in /usr/lib/aarch64-linux-gnu, which qemu reads where it is
# named when the sysroot has no such file.
find_program(QUENDRAVO_QEMU NAMES qemu-aarch64 qemu-aarch64-static NO_CMAKE_FIND_ROOT_PATH)
if(QUENDRAVO_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUENDRAVO_QEMU} -L ${QUENDRAVO_AARCH64_SYSROOT} -E
                                    LD_LIBRARY_PATH=${QUENDRAVO_AARCH64_SYSROOT}/lib)
endif()
