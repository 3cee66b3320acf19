# What both Windows kinds share: the -posix compilers (std::thread and std::mutex), the GNU
# runtime linked statically so that the DLL needs only Windows' own DLLs, and Wine.
set(CMAKE_SYSTEM_NAME Windows)
# The processor is the triple's first part (i686, x86_64), as CMake names it for native builds.
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${ZEL88_MINGW_TRIPLE})
set(CMAKE_C_COMPILER ${ZEL88_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEL88_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEL88_MINGW_TRIPLE}-windres)
set(CMAKE_C_FLAGS_INIT "${ZEL88_MINGW_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${ZEL88_MINGW_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
set(CMAKE_FIND_ROOT_PATH /usr/${ZEL88_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs of the build (the bank builder, the tests) run under Wine in the build's own prefix,
# quietly, and without offering to install Mono or Gecko.
set(ZEL88_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${ZEL88_WINE_PREFIX} WINEDEBUG=-all
  "WINEDLLOVERRIDES=mscoree,mshtml=" sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
set(ZEL88_OBJDUMP ${ZEL88_MINGW_TRIPLE}-objdump)
