# The surface's layers, held by their #include lines: run as
#   cmake -DROOT=<source folder> -P tools/check_layers.cmake
# and fails, naming each file and line, when a file includes from a folder its layer may not use
# or when a layer that must stay free of the operating system includes a system header.
#
# The layers, each with what it may include (besides the standard library and runtime/):
#   surface/ (the era's C headers)  one another, and the C library
#   calls/       the era's headers, session/, snapshot/, devices/, model/; no OS header
#   session/     session/, snapshot/, devices/, model/ (never an era header or a backend)
#   backends/N/  its own folder, the backend interface and the settings, snapshot/, devices/,
#                model/ (never another backend, the era's headers or the session itself)
#   snapshot/    snapshot/, model/
#   devices/     devices/, model/
#   model/       model/ alone; no OS header
#   startup/     the real main of programs of the era and their console streams' start: the
#                era's header that renames main, and the session's start of the console
#                streams (they run before main and around it)
# The geometry library draws through graphics.h alone.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_layers.cmake")
endif()

set(era_headers graphics.h graphics_errors.h conio.h dos.h alloc.h interrupts.h random.h frame.h
    era_main.h era_libc.h era_colors.h bios.h io.h process.h)
set(era_paths "")
foreach(h IN LISTS era_headers)
  list(APPEND era_paths "surface/${h}")
endforeach()

# What each layer may include, as prefixes of paths below the source root.
set(allowed_era ${era_paths})
set(allowed_calls ${era_paths} surface/calls/ surface/session/ surface/snapshot/
    surface/devices/ surface/model/)
set(allowed_session surface/session/ surface/snapshot/ surface/devices/ surface/model/)
set(allowed_backends surface/session/backend.h surface/session/settings.h surface/snapshot/
    surface/devices/ surface/model/)
set(allowed_snapshot surface/snapshot/ surface/model/)
set(allowed_devices surface/devices/ surface/model/)
set(allowed_model surface/model/)
set(allowed_geometry geometry/ surface/graphics.h surface/graphics_errors.h)
set(allowed_startup surface/era_main.h surface/session/console_streams.h)

set(failures "")

# The layer a file belongs to, and for a backend its own folder.
function(layer_of rel out_layer out_own)
  set(own "")
  if(rel MATCHES "^surface/backends/([^/]+)/")
    set(layer backends)
    set(own "surface/backends/${CMAKE_MATCH_1}/")
  elseif(rel MATCHES "^surface/(calls|session|snapshot|devices|model|startup)/")
    set(layer ${CMAKE_MATCH_1})
  elseif(rel MATCHES "^surface/[^/]+$")
    set(layer era)
  elseif(rel MATCHES "^geometry/")
    set(layer geometry)
  else()
    set(layer "")
  endif()
  set(${out_layer} ${layer} PARENT_SCOPE)
  set(${out_own} ${own} PARENT_SCOPE)
endfunction()

function(path_allowed path layer own out)
  set(ok FALSE)
  if(path MATCHES "^runtime/")
    set(ok TRUE)
  endif()
  foreach(prefix IN LISTS allowed_${layer} own)
    if(NOT prefix STREQUAL "")
      string(FIND "${path}" "${prefix}" at)
      if(at EQUAL 0)
        set(ok TRUE)
      endif()
    endif()
  endforeach()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/surface/*.h ${ROOT}/surface/*.cpp
     ${ROOT}/geometry/*.h ${ROOT}/geometry/*.cpp)
foreach(rel IN LISTS sources)
  layer_of(${rel} layer own)
  if(layer STREQUAL "")
    continue()
  endif()
  file(STRINGS ${ROOT}/${rel} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(path ${CMAKE_MATCH_1})
      set(written ${CMAKE_MATCH_1})
      # The era's headers name one another by bare name, as a program of the era would.
      if(layer STREQUAL "era" AND NOT path MATCHES "/")
        set(path "surface/${path}")
      endif()
      path_allowed("${path}" ${layer} "${own}" ok)
      if(NOT ok)
        list(APPEND failures "${rel}: ${layer} may not include \"${written}\"")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(path ${CMAKE_MATCH_1})
      # The calls and the model are plain C++: a header with a folder or a .h name is the
      # operating system's or a library's (the C library comes as <cstdio> and the like).
      # The compiler's own SIMD headers are no system's.
      if((layer STREQUAL "calls" OR layer STREQUAL "model") AND path MATCHES "(/|\\.h$)"
         AND NOT path MATCHES "^[a-z0-9_]*intrin\\.h$")
        list(APPEND failures "${rel}: ${layer} may not include the system header <${path}>")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  list(LENGTH failures count)
  string(REPLACE ";" "\n  " shown "${failures}")
  message(FATAL_ERROR "${count} include(s) cross the surface's layers:\n  ${shown}")
endif()
list(LENGTH sources checked)
message(STATUS "the surface's layers hold in ${checked} files")
