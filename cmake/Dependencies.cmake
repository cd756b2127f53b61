find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
find_package(pugixml REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
# The game opens libcurl itself on the first fetch (src/engine/http.cpp): its headers only.
add_library(rb_curl_headers INTERFACE)
target_include_directories(rb_curl_headers INTERFACE ${CURL_INCLUDE_DIRS})
target_link_libraries(rb_curl_headers INTERFACE ${CMAKE_DL_LIBS})
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2 SDL2_ttf SDL2_mixer SDL2_image)
pkg_check_modules(FONTCONFIG IMPORTED_TARGET fontconfig)
if(NOT SDL2_FOUND OR NOT FONTCONFIG_FOUND)
  set(SDL2_FOUND FALSE)
  message(STATUS "SDL2 (with ttf, mixer, image) or fontconfig not found: building headless only")
endif()

# One static library per source folder; a folder without sources yet is skipped.
#   rb_add_module(battle PUBLIC rb_progression ... PRIVATE rb_services ...)
# names what the folder may use: the lower game libraries (PUBLIC when its headers include
# them) and the outside libraries. A call upwards is then a link error, and
# tools/check_layers.py rejects the include that would make it. A named game library that
# does not exist yet (a folder without sources) is left out.
function(rb_add_module mod)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "PUBLIC;PRIVATE")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${mod}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_library(rb_${mod} STATIC ${srcs})
  rb_target_warnings(rb_${mod})
  target_include_directories(rb_${mod} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(scope IN ITEMS PUBLIC PRIVATE)
    foreach(dep IN LISTS ARG_${scope})
      if(dep MATCHES "^rb_" AND NOT TARGET ${dep})
        continue()
      endif()
      target_link_libraries(rb_${mod} ${scope} ${dep})
    endforeach()
  endforeach()
  # Coverage for the fuzzers inside the game code too (clang cannot instrument the battle's
  # coroutines, so that folder is left out).
  if(RB_BUILD_FUZZ AND NOT mod STREQUAL "battle" AND NOT mod STREQUAL "sdl")
    target_compile_options(rb_${mod} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# The game libraries a single-file program (a benchmark, a fuzz target) uses: one per source
# folder it includes. The file is a configure dependency, so a new include is seen.
function(rb_link_used_modules target src)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  file(STRINGS ${src} lines REGEX "^#include \"[a-z_]+/")
  set(libs "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" folder "${line}")
    if(TARGET rb_${folder})
      list(APPEND libs rb_${folder})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES libs)
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
