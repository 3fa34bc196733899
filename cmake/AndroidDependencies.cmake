# Android has none of the game's libraries installed: each is built from the released source
# archive named in android-dependencies.lock, and the archive must match the SHA-256 there.
# The system's own GLESv3, EGL, log and android libraries come from the NDK.
include(FetchContent)

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/android-dependencies.lock lastshot_lock_lines REGEX "^[a-z]")
foreach(line IN LISTS lastshot_lock_lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 name)
  list(GET fields 2 url)
  list(GET fields 3 digest)
  if(digest STREQUAL "-")
    message(FATAL_ERROR "${name}: cmake/android-dependencies.lock has no SHA-256 for ${url}; "
      "run scripts/android-lock.sh once on a machine with a network connection and commit the lock")
  endif()
  # Header-only and amalgamated sources are fetched without running their own CMake files.
  set(subdir "")
  if(name MATCHES "^(glm|cli11|fast_float|stb|sqlite3)$")
    set(subdir SOURCE_SUBDIR no-cmake-here)
  endif()
  FetchContent_Declare(${name} URL ${url} URL_HASH SHA256=${digest} ${subdir}
    DOWNLOAD_EXTRACT_TIMESTAMP ON)
endforeach()

set(BUILD_SHARED_LIBS OFF)
set(SDL_SHARED ON CACHE BOOL "" FORCE) # SDL's Java activity loads libSDL2.so by name
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
set(SDL2TTF_INSTALL OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_INSTALL OFF CACHE BOOL "" FORCE)
# Every sound is synthesised and played from raw samples: no decoder is needed.
foreach(format CMD FLAC MOD MIDI MP3 OPUS VORBIS WAVPACK GME)
  set(SDL2MIXER_${format} OFF CACHE BOOL "" FORCE)
endforeach()
foreach(part BULLET2_DEMOS CPU_DEMOS OPENGL3_DEMOS EXTRAS UNIT_TESTS BULLET3 PYBULLET
    ENET CLSOCKET BULLET_ROBOTICS_EXTRA BULLET_ROBOTICS_GUI_EXTRA)
  set(BUILD_${part} OFF CACHE BOOL "" FORCE)
endforeach()
set(INSTALL_LIBS OFF CACHE BOOL "" FORCE)
set(USE_GRAPHICAL_BENCHMARK OFF CACHE BOOL "" FORCE)

FetchContent_MakeAvailable(sdl2 sdl2_ttf sdl2_mixer bullet fmt glm cli11 fast_float stb sqlite3)

function(lastshot_interface name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBRARIES" ${ARGN})
  add_library(lastshot_dep_${name} INTERFACE)
  target_include_directories(lastshot_dep_${name} SYSTEM INTERFACE ${arg_INCLUDES})
  target_link_libraries(lastshot_dep_${name} INTERFACE ${arg_LIBRARIES})
  add_library(lastshot::${name} ALIAS lastshot_dep_${name})
endfunction()

add_library(lastshot_sqlite3 STATIC ${sqlite3_SOURCE_DIR}/sqlite3.c)
target_include_directories(lastshot_sqlite3 PUBLIC ${sqlite3_SOURCE_DIR})
target_compile_definitions(lastshot_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=1)
lastshot_interface(sqlite3 LIBRARIES lastshot_sqlite3)

lastshot_interface(bullet INCLUDES ${bullet_SOURCE_DIR}/src
  LIBRARIES BulletDynamics BulletCollision LinearMath)

add_library(lastshot_dep_glm INTERFACE)
target_include_directories(lastshot_dep_glm SYSTEM INTERFACE ${glm_SOURCE_DIR})
add_library(glm::glm ALIAS lastshot_dep_glm)
add_library(lastshot_dep_cli11 INTERFACE)
target_include_directories(lastshot_dep_cli11 SYSTEM INTERFACE ${cli11_SOURCE_DIR}/include)
add_library(CLI11::CLI11 ALIAS lastshot_dep_cli11)
add_library(lastshot_dep_fast_float INTERFACE)
target_include_directories(lastshot_dep_fast_float SYSTEM INTERFACE ${fast_float_SOURCE_DIR}/include)
add_library(FastFloat::fast_float ALIAS lastshot_dep_fast_float)
add_library(lastshot::fmt ALIAS fmt)

# stb is header-only: its PNG writer is compiled once here.
file(WRITE ${CMAKE_BINARY_DIR}/stb_image_write.c
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(lastshot_stb STATIC ${CMAKE_BINARY_DIR}/stb_image_write.c)
target_include_directories(lastshot_stb PUBLIC ${stb_SOURCE_DIR})
lastshot_interface(stb LIBRARIES lastshot_stb)

lastshot_interface(sdl2 LIBRARIES SDL2::SDL2)
lastshot_interface(sdl2_ttf LIBRARIES SDL2_ttf::SDL2_ttf)
lastshot_interface(sdl2_mixer LIBRARIES SDL2_mixer::SDL2_mixer)
find_library(LASTSHOT_GLES_LIBRARY GLESv3 REQUIRED)
find_library(LASTSHOT_EGL_LIBRARY EGL REQUIRED)
find_library(LASTSHOT_LOG_LIBRARY log REQUIRED)
find_library(LASTSHOT_ANDROID_LIBRARY android REQUIRED)
lastshot_interface(gles LIBRARIES ${LASTSHOT_GLES_LIBRARY})
lastshot_interface(egl LIBRARIES ${LASTSHOT_EGL_LIBRARY})
lastshot_interface(android LIBRARIES ${LASTSHOT_LOG_LIBRARY} ${LASTSHOT_ANDROID_LIBRARY})
