# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. x86-64 does its arithmetic in
# SSE2 and aligns the stack to 16 bytes by its calling convention, so no flags are needed.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(W2FORMS_MINGW_TRIPLET x86_64-w64-mingw32)
set(W2FORMS_MINGW_ARCH_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
