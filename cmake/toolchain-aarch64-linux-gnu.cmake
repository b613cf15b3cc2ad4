# Cross build for 64-bit ARM (a Raspberry Pi 4 or 5 on Raspberry Pi OS bookworm 64-bit, or
# any Debian 12 arm64) on a Debian 12 amd64 machine, with Debian's cross compiler and the
# arm64 libraries installed beside the amd64 ones (multiarch: dpkg --add-architecture arm64;
# scripts/cross-arm64.sh installs them). The CMake preset arm64 uses this file.
#
# - Qt's build tools (moc, rcc, uic) are the amd64 ones of the same Qt version (QT_HOST_PATH).
# - The built programs run through qemu-aarch64-static: CTest, and the build steps that run a
#   built program (the icons, the manual pages), name it as the emulator, so no binfmt_misc
#   registration is needed.
# - libftdi1's development package cannot be installed for two architectures at once: the
#   arm64 runtime library is used with the amd64 package's header (the same for both) through
#   a pkg-config file of the build's own, in <build>/arm64-pkgconfig.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

find_program(VEK_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
# Cached, so that scripts read it from the build folder (scripts/check-packages.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${VEK_QEMU_AARCH64}
    CACHE FILEPATH "What runs the built programs on this machine")

# Libraries and headers of the target only; programs (pkg-config, help2man...) of the host.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(QT_HOST_PATH /usr CACHE PATH "Where the Qt build tools of the build machine are")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake
    CACHE PATH "The CMake packages of the build machine's Qt build tools")

# The arm64 libraries' pkg-config files, and the build's own for libftdi1. The environment is
# the process's: try_compile's scratch projects, which read this file too, leave it alone.
get_property(vek_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT vek_in_try_compile)
    set(vek_shim ${CMAKE_BINARY_DIR}/arm64-pkgconfig)
    set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
    set(ENV{PKG_CONFIG_LIBDIR}
        "${vek_shim}:/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
    file(MAKE_DIRECTORY ${vek_shim})
    file(CREATE_LINK /usr/lib/aarch64-linux-gnu/libftdi1.so.2 ${vek_shim}/libftdi1.so SYMBOLIC)
    file(WRITE ${vek_shim}/libftdi1.pc
"includedir=/usr/include/libftdi1

Name: libftdi1
Description: libftdi1 for arm64: the runtime library with the header of either architecture
Requires: libusb-1.0
Version: 1.5
Libs: -L${vek_shim} -lftdi1
Cflags: -I\${includedir}
")
endif()

# mold links for any machine, but the cross compiler finds it only as its plain linker.
if(EXISTS /usr/libexec/mold/ld)
    foreach(kind EXE SHARED MODULE)
        set(CMAKE_${kind}_LINKER_FLAGS_INIT -B/usr/libexec/mold)
    endforeach()
endif()
