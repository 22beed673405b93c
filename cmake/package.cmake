# The installed package: CMake config files with components, and pkg-config files for builds
# by plain Makefile. The libraries are static, so a user links what they link: the pkg-config
# files name libpng and SDL2 as requirements of the whole package, not as private ones.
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

# pkg-config: wirekit (everything) and wirekit-geometry (the library alone, whose user supplies
# the drawing calls). The prefix is found from the file's own place, so the package can move.
set(WIREKIT_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH WIREKIT_PC_TO_PREFIX /${WIREKIT_PKGCONFIGDIR} /)
string(REGEX REPLACE "/$" "" WIREKIT_PC_TO_PREFIX "${WIREKIT_PC_TO_PREFIX}")
set(WIREKIT_PC_REQUIRES "libpng libgif libsixel")
if(WIREKIT_WINDOW)
  string(APPEND WIREKIT_PC_REQUIRES " sdl2")
endif()
foreach(pc wirekit wirekit-geometry)
  configure_file(cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${WIREKIT_PKGCONFIGDIR})
endforeach()
