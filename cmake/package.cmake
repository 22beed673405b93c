# The installed package: CMake config files with components, and pkg-config files for builds
# by plain Makefile or `cc`.
include(CMakePackageConfigHelpers)
set(WIREKIT_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/wirekit)

# runtime, graphics, geometry: no dependency beyond the standard library.
install(EXPORT wirekitGeometryTargets NAMESPACE wirekit:: DESTINATION ${WIREKIT_CMAKEDIR})
# surface, mouse and any later library of the platform layer: libpng, giflib, libsixel,
# and SDL2 for the window.
install(EXPORT wirekitTargets NAMESPACE wirekit:: DESTINATION ${WIREKIT_CMAKEDIR})

configure_package_config_file(cmake/wirekitConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/wirekitConfig.cmake INSTALL_DESTINATION ${WIREKIT_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/wirekitConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/wirekitConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/wirekitConfigVersion.cmake
        DESTINATION ${WIREKIT_CMAKEDIR})

# pkg-config: wirekit (everything), wirekit-geometry (the library alone, whose user supplies
# the drawing calls) and wirekit-classic (programs of the era: the era's header folder, main on
# a deep stack, and what `cc` needs to link C++ libraries). The prefix is found from the file's
# own place, so the package can move. Static libraries need their dependencies on every link
# line, so --libs gives them; shared ones carry their own, so those are private there (and
# `pkg-config --static` gives them either way).
set(WIREKIT_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH WIREKIT_PC_TO_PREFIX /${WIREKIT_PKGCONFIGDIR} /)
string(REGEX REPLACE "/$" "" WIREKIT_PC_TO_PREFIX "${WIREKIT_PC_TO_PREFIX}")
set(requires "libpng libgif libsixel")
if(WIREKIT_WINDOW)
  string(APPEND requires " sdl2")
endif()
set(runtime_libs "")
foreach(lib IN LISTS WIREKIT_CXX_RUNTIME_LIBRARIES)
  if(lib MATCHES "^[-/]")
    string(APPEND runtime_libs " ${lib}")
  else()
    string(APPEND runtime_libs " -l${lib}")
  endif()
endforeach()
if(CMAKE_THREAD_LIBS_INIT)
  string(APPEND runtime_libs " ${CMAKE_THREAD_LIBS_INIT}")
endif()
if(WIREKIT_SANITIZE)
  string(APPEND runtime_libs " -fsanitize=address,undefined")
  if(CMAKE_C_COMPILER_ID MATCHES "Clang")  # the sanitizers' C++ runtime, in a C link
    string(APPEND runtime_libs " -fsanitize-link-c++-runtime")
  endif()
endif()
string(STRIP "${runtime_libs}" runtime_libs)
if(BUILD_SHARED_LIBS)
  set(WIREKIT_PC_REQUIRES "")
  set(WIREKIT_PC_REQUIRES_PRIVATE "${requires}")
  set(WIREKIT_PC_CLASSIC_LIBS "")
  set(WIREKIT_PC_CLASSIC_LIBS_PRIVATE "${runtime_libs}")
else()
  set(WIREKIT_PC_REQUIRES "${requires}")
  set(WIREKIT_PC_REQUIRES_PRIVATE "")
  set(WIREKIT_PC_CLASSIC_LIBS " ${runtime_libs}")
  set(WIREKIT_PC_CLASSIC_LIBS_PRIVATE "")
endif()
set(pkgconfig_files wirekit wirekit-geometry)
if(NOT EMSCRIPTEN)
  list(APPEND pkgconfig_files wirekit-classic)
endif()
foreach(pc IN LISTS pkgconfig_files)
  configure_file(cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${WIREKIT_PKGCONFIGDIR})
endforeach()
