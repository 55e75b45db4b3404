# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads
# flavour of GCC 12, for std::thread and std::mutex). The C and C++ runtimes
# are linked statically, so that each program runs without a MinGW DLL.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VORA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VORA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VORA_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot and from the folders named
# in CMAKE_PREFIX_PATH (the Windows builds of the dependencies), never from
# the Linux system.
set(CMAKE_FIND_ROOT_PATH /usr/${VORA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The Windows builds of the dependencies (tools/build-windows.sh makes them).
set(VORA_WINDOWS_DEPS "" CACHE PATH "Prefix of the dependencies built for Windows")
if(VORA_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VORA_WINDOWS_DEPS})
endif()

# zlib is linked statically too: libz-mingw-w64-dev ships the static library
# beside the import library of zlib1.dll, and FindZLIB would take the latter
# (a DLL that Windows does not have; Wine has one of its own, which hid it).
# Normal variables, so that they also win over an older build's cache.
set(ZLIB_LIBRARY_RELEASE /usr/${VORA_MINGW_TRIPLET}/lib/libz.a)
set(ZLIB_LIBRARY ${ZLIB_LIBRARY_RELEASE})
