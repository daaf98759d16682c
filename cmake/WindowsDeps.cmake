# Dependencies of the Windows build (mingw-w64 i686):
# - Boost headers of the build machine (Debian's libboost1.74-dev), seen by the
#   cross compiler through a folder that holds only boost/;
# - Boost.Thread compiled here from Debian's boost1.74 source package;
# - GoogleTest built from /usr/src/googletest with the cross compiler.
# Everything links statically, so the DLL and the test programs need only system DLLs.

set(DM_BOOST_HEADERS /usr/include/boost CACHE PATH "Boost 1.74 header folder (boost/)")
set(DM_BOOST_THREAD_SOURCES "" CACHE PATH
    "Boost.Thread's libs/thread/src folder; fetched from Debian's source package when empty")

if(NOT EXISTS ${DM_BOOST_HEADERS}/version.hpp)
  message(FATAL_ERROR "Boost headers not found in ${DM_BOOST_HEADERS}: run scripts/setup-windows.sh")
endif()
set(dm_boost_include ${CMAKE_BINARY_DIR}/_deps/boost-include)
file(MAKE_DIRECTORY ${dm_boost_include})
file(CREATE_LINK ${DM_BOOST_HEADERS} ${dm_boost_include}/boost SYMBOLIC)

if(NOT DM_BOOST_THREAD_SOURCES)
  set(scratch ${CMAKE_BINARY_DIR}/_deps/boost-source)
  file(GLOB found LIST_DIRECTORIES true ${scratch}/extract/*/libs/thread/src)
  if(NOT found)
    # NOTICE goes to stderr: the build scripts keep the configure step's stdout quiet.
    message(NOTICE "Boost.Thread sources: downloading Debian's boost1.74 source package into ${scratch} "
                   "(once per build folder; about 60 MB)")
    execute_process(
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/fetch-debian-source.sh boost1.74 ${scratch} "*/libs/thread/src/*"
      RESULT_VARIABLE fetch_result)
    if(NOT fetch_result EQUAL 0)
      message(FATAL_ERROR "Could not fetch the boost1.74 source package (exit ${fetch_result})")
    endif()
    file(GLOB found LIST_DIRECTORIES true ${scratch}/extract/*/libs/thread/src)
    message(NOTICE "Boost.Thread sources: unpacked")
  endif()
  list(GET found 0 thread_src)
  set(DM_BOOST_THREAD_SOURCES ${thread_src} CACHE PATH "" FORCE)
endif()

add_library(dm_boost_thread STATIC
  ${DM_BOOST_THREAD_SOURCES}/win32/thread.cpp
  ${DM_BOOST_THREAD_SOURCES}/win32/tss_pe.cpp
  ${DM_BOOST_THREAD_SOURCES}/win32/thread_primitives.cpp
  ${DM_BOOST_THREAD_SOURCES}/future.cpp)
target_include_directories(dm_boost_thread SYSTEM PUBLIC ${dm_boost_include})
target_compile_definitions(dm_boost_thread
  PRIVATE BOOST_THREAD_BUILD_LIB
  PUBLIC BOOST_THREAD_WIN32 BOOST_THREAD_USE_LIB BOOST_CHRONO_HEADER_ONLY BOOST_ALL_NO_LIB WIN32_LEAN_AND_MEAN)
# Below Windows 6.0 Boost.Thread 1.74 finds GetTickCount64 at run time, in code
# that names NTAPI without the system header that defines it.
target_compile_definitions(dm_boost_thread PRIVATE NTAPI=__stdcall)
# Third-party code: not held to the project's warning flags.
target_compile_options(dm_boost_thread PRIVATE -w)

# The DLL must load on Windows 5.x (XP, Server 2003), where the mixer of the older
# systems is used: the system headers and Boost's Windows layer take their paths
# for that version (no condition variables, slim locks or one-time initialisation
# imported). Set for every target, so that all of them see the same headers.
add_compile_definitions(_WIN32_WINNT=0x0501 WINVER=0x0501)

# Boost 1.74's asio uses std::exchange without including <utility> under C++20.
# A target with precompiled headers has <utility> first in them instead: GCC
# uses a precompiled header only when nothing comes before it.
target_compile_options(dm_boost INTERFACE
  "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<BOOL:$<TARGET_PROPERTY:DM_PRECOMPILED>>>>:SHELL:-include utility>")
target_link_libraries(dm_boost INTERFACE dm_boost_thread ws2_32 mswsock)

# Programs run under Wine without the compiler's runtime DLLs.
add_link_options(-static)

# A PE image holds its DWARF sections inside the image, and Wine reads the
# whole image into memory when it starts a program (its sections are not
# page-aligned in the file): with its debug info the test program was 400 MB,
# half a second of system time in every test process. Each program and DLL
# therefore keeps its debug info in NAME.debug beside it (found through its
# .gnu_debuglink), the image only code and data. Done once every target of the
# top folder is known.
function(dm_split_debug_info)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY")
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
                $<TARGET_FILE:${target}>
        VERBATIM)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL dm_split_debug_info)

if(DM_BUILD_TESTS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  add_library(dm_gtest INTERFACE)
  target_link_libraries(dm_gtest INTERFACE gmock gtest_main)
endif()
