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

# Line tables and function names are what a backtrace needs: -g1 keeps them
# and leaves out the types and variables of full debug info, which make most
# of the objects and of the link. Set before CMake's own default for the
# compiler, which does not replace a value already there.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "Flags of RelWithDebInfo builds")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "Flags of RelWithDebInfo builds")

# Test discovery at build time and ctest both run the .exe files through this.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
