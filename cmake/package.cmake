# The component library as a package for other projects: `cmake --install` puts the
# libraries' archives and the GTK back end's module in <libdir>/vd, their headers in
# <includedir>/vd, a CMake package configuration (find_package(vd CONFIG)) and a
# pkg-config file (vd.pc). A program links vd::grids, vd::components or vd::ui alone:
# the libraries below them and the system libraries come as their usage requirements.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VD_PACKAGE_LIBRARIES rtl sys gfx win win_headless ui db components grids)
set(_vd_libdir ${CMAKE_INSTALL_LIBDIR}/vd)
set(_vd_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/vd)

foreach(_lib ${VD_PACKAGE_LIBRARIES})
  target_include_directories(${_lib} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()
# The names a program writes; inside this build they name the same targets.
foreach(_lib ui components grids)
  add_library(vd::${_lib} ALIAS ${_lib})
endforeach()

# A project that takes this one in with add_subdirectory installs only what it asks for.
option(VD_INSTALL "Add the component library's package to what cmake --install installs" ${PROJECT_IS_TOP_LEVEL})
if(NOT VD_INSTALL)
  return()
endif()

set(_vd_exported ${VD_PACKAGE_LIBRARIES})
if(VD_HAVE_GTK)
  list(APPEND _vd_exported vd_gtk_host)
  install(TARGETS vd_gtk vd_gtk_browser LIBRARY DESTINATION ${_vd_libdir})
  install(FILES ${VD_GTK_HOST_EXPORTS} DESTINATION ${_vd_libdir})
endif()
install(TARGETS ${_vd_exported} EXPORT vdTargets ARCHIVE DESTINATION ${_vd_libdir})
install(EXPORT vdTargets NAMESPACE vd:: DESTINATION ${_vd_cmakedir})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vdConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/vdConfig.cmake INSTALL_DESTINATION ${_vd_cmakedir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/vdConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/vdConfig.cmake ${PROJECT_BINARY_DIR}/package/vdConfigVersion.cmake
        DESTINATION ${_vd_cmakedir})

# pkg-config: the archives in link order, then what they link of the system.
set(VD_PC_REQUIRES "cairo pangocairo icu-uc icu-i18n zlib")
set(VD_PC_LIBS "")
foreach(_lib grids components db ui win_headless win gfx sys rtl)
  string(APPEND VD_PC_LIBS " -l${_lib}")
endforeach()
set(VD_PC_HOST "")
if(VD_HAVE_GTK)
  set(VD_PC_HOST " -Wl,--dynamic-list=\${vdlibdir}/host_exports.list -Wl,-rpath,\${vdlibdir}")
endif()
# The file finds the prefix from where it lies, so a package installed with --prefix or
# moved elsewhere still answers its own folders.
file(RELATIVE_PATH VD_PC_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" VD_PC_PREFIX "${VD_PC_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/vd.pc.in ${PROJECT_BINARY_DIR}/package/vd.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/vd.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The headers of the package's libraries under <includedir>/vd, their includes of each other
# made "vd/..." as they are copied (cmake/install_headers.cmake).
install(CODE "set(VD_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(VD_INCLUDE_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}/vd\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_headers.cmake)
