# Cross build for 64-bit Windows with Debian's mingw-w64 (SSE2 is the x64 baseline).
set(ZEL88_MINGW_TRIPLE x86_64-w64-mingw32)
set(ZEL88_MINGW_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
