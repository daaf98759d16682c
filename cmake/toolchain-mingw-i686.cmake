# Cross build of the 32-bit Windows DLL with mingw-w64 (posix thread model, which
# has std::thread and std::mutex); programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(DM_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${DM_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DM_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DM_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DM_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test discovery at build time and ctest both run the .exe files through this.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
