# Where the game's libraries come from, as one target each:
#   lastshot::sqlite3 lastshot::bullet lastshot::sdl2 lastshot::sdl2_ttf lastshot::sdl2_mixer
#   lastshot::gles lastshot::egl lastshot::stb, plus glm::glm, fmt::fmt, FastFloat::fast_float
#   and CLI11::CLI11.
# On Debian (and any desktop Linux) they are the system's packages, found through the CMake
# packages they ship or CMake's own find modules; nothing needs pkg-config, so the same lines
# work in a cross build against another architecture's libraries. Android has no system copies
# of these: there they are built from pinned release sources (AndroidDependencies.cmake).
include_guard(GLOBAL)

if(ANDROID)
  include(${CMAKE_CURRENT_LIST_DIR}/AndroidDependencies.cmake)
  return()
endif()

option(LASTSHOT_FMT_HEADER_ONLY
  "Use fmt as a header-only library (for a standard library other than the one the system's fmt was built with)" OFF)

# GoogleTest from its source (Debian's libgtest-dev ships it in /usr/src/googletest), for a
# build against a standard library other than the one Debian's GoogleTest was built with.
set(LASTSHOT_GTEST_SOURCE "" CACHE PATH "Build GoogleTest from this source tree")
if(BUILD_TESTING AND LASTSHOT_GTEST_SOURCE AND NOT TARGET GTest::gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its own CMake file names its targets GTest::gtest, GTest::gtest_main and GTest::gmock.
  add_subdirectory(${LASTSHOT_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

find_package(glm REQUIRED)
find_package(fmt REQUIRED)
if(LASTSHOT_FMT_HEADER_ONLY AND NOT TARGET lastshot::fmt)
  add_library(lastshot::fmt ALIAS fmt::fmt-header-only)
elseif(NOT TARGET lastshot::fmt)
  add_library(lastshot::fmt ALIAS fmt::fmt)
endif()
find_package(FastFloat CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Bullet REQUIRED)

function(lastshot_interface name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBRARIES" ${ARGN})
  if(TARGET lastshot_dep_${name})
    return()
  endif()
  add_library(lastshot_dep_${name} INTERFACE)
  target_include_directories(lastshot_dep_${name} SYSTEM INTERFACE ${arg_INCLUDES})
  target_link_libraries(lastshot_dep_${name} INTERFACE ${arg_LIBRARIES})
  add_library(lastshot::${name} ALIAS lastshot_dep_${name})
endfunction()

lastshot_interface(sqlite3 LIBRARIES SQLite::SQLite3)
lastshot_interface(bullet INCLUDES ${BULLET_INCLUDE_DIRS} LIBRARIES ${BULLET_LIBRARIES})

if(LASTSHOT_DEVICE)
  find_package(SDL2 CONFIG REQUIRED)
  find_package(SDL2_ttf CONFIG REQUIRED)
  find_package(SDL2_mixer CONFIG REQUIRED)
  # CMake 3.25's OpenGL module has no GLES component, and its EGL target drags in desktop GL:
  # the libraries and headers are found directly.
  find_library(LASTSHOT_GLES_LIBRARY NAMES GLESv2 REQUIRED)
  find_path(LASTSHOT_GLES_INCLUDE_DIR GLES3/gl3.h REQUIRED)
  find_library(LASTSHOT_EGL_LIBRARY NAMES EGL REQUIRED)
  find_path(LASTSHOT_EGL_INCLUDE_DIR EGL/egl.h REQUIRED)
  # Debian builds stb's implementations into one shared library.
  find_path(LASTSHOT_STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
  find_library(LASTSHOT_STB_LIBRARY NAMES stb REQUIRED)
  lastshot_interface(sdl2 LIBRARIES SDL2::SDL2)
  lastshot_interface(sdl2_ttf LIBRARIES SDL2_ttf::SDL2_ttf)
  lastshot_interface(sdl2_mixer LIBRARIES SDL2_mixer::SDL2_mixer)
  lastshot_interface(gles INCLUDES ${LASTSHOT_GLES_INCLUDE_DIR} LIBRARIES ${LASTSHOT_GLES_LIBRARY})
  lastshot_interface(egl INCLUDES ${LASTSHOT_EGL_INCLUDE_DIR} LIBRARIES ${LASTSHOT_EGL_LIBRARY})
  lastshot_interface(stb INCLUDES ${LASTSHOT_STB_INCLUDE_DIR} LIBRARIES ${LASTSHOT_STB_LIBRARY})
endif()
