# What both MinGW-w64 toolchains share: Debian's POSIX-thread variant of the compilers (which
# std::thread needs), the sysroot and the cross-built dependencies as the only places to
# find libraries, and Wine to run the programs built, so that CTest can run the Windows
# tests on a Linux machine. The including file sets W2FORMS_MINGW_TRIPLET first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${W2FORMS_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${W2FORMS_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${W2FORMS_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${W2FORMS_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${W2FORMS_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and from W2FORMS_WINDOWS_DEPS (the
# prefix of the cross-built dependencies), never from the build machine.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES W2FORMS_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${W2FORMS_MINGW_TRIPLET} ${W2FORMS_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(W2FORMS_WINE wine)
  if(W2FORMS_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${W2FORMS_WINE})
  endif()
endif()
