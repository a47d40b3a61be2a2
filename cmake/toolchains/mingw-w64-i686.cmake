# Cross-compiling for 32-bit Windows with Debian's MinGW-w64.
#
# Arithmetic in SSE2, not on the x87: a host sets the x87 precision for its whole process
# (24 bits under some graphics libraries), and an x87 result depends on it; an SSE2 result
# does not. Every Windows of the last decade needs a processor with SSE2. A host's thread
# may call with its stack aligned to 4 bytes only, so functions that keep SSE values on
# the stack realign it first. The flags apply to the dependencies cross-built with this
# file too (libHaru, expat, minizip).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(W2FORMS_MINGW_TRIPLET i686-w64-mingw32)
set(W2FORMS_MINGW_ARCH_FLAGS "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_C_FLAGS_INIT "${W2FORMS_MINGW_ARCH_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${W2FORMS_MINGW_ARCH_FLAGS}")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
