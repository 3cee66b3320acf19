# Cross build for 32-bit Windows with Debian's mingw-w64. The engine computes with SSE2 so that
# it gives the numbers of the x86_64 build (x87 would compute in extended precision); the stack
# is realigned where SSE needs it, since 32-bit hosts call in with 4-byte alignment.
set(ZEL88_MINGW_TRIPLE i686-w64-mingw32)
set(ZEL88_MINGW_FLAGS "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
