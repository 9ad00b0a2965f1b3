# The headers the largest targets precompile (VD_PCH): the ones most of their sources
# include, which each unity batch otherwise parses again. A target of one or two batches
# gains less than its header costs to precompile, so only these take one. A header listed here is seen by
# every source of its target, so a missing include is found by scripts/check-standalone.sh
# (no unity batches, no precompiled headers), as a batch's neighbours are.
function(vd_precompile target)
  if(NOT (VD_PCH AND VD_UNITY) OR NOT TARGET ${target})
    return()
  endif()
  set(_headers "")
  foreach(_h ${ARGN})
    if(_h MATCHES "^<")
      list(APPEND _headers ${_h})
    else()
      list(APPEND _headers ${PROJECT_SOURCE_DIR}/${_h})
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${_headers})
  # Without a time stamp in the header, ccache can cache what includes it.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

set(_std <algorithm> <functional> <map> <memory> <string> <vector>)
vd_precompile(ui ${_std} platform/win/messages.h platform/win/input.h platform/win/window.h
              platform/ui/forms.h)
vd_precompile(components ${_std} platform/win/messages.h platform/gfx/style.h
              platform/win/styles.h components/grid/grid.h)
vd_precompile(grids ${_std} grids/dbgrid/dbgrid.h grids/dbgrid/columns/column.h grids/axis/axis_grid.h
              grids/axis/bars/axis_bar.h)

# The example programs, one source each, parse the grid library's headers: they take the
# library's precompiled header as it is, their flags being the library's. (The fuzz targets
# cannot: clang refuses a header precompiled without their coverage flag.)
if(VD_PCH AND VD_UNITY AND TARGET grids AND PROJECT_IS_TOP_LEVEL)
  get_directory_property(_examples DIRECTORY ${PROJECT_SOURCE_DIR}/examples DEFINITION VD_EXAMPLES)
  foreach(_example IN LISTS _examples)
    target_precompile_headers(${_example} REUSE_FROM grids)
  endforeach()
endif()

if(VD_TESTS)
  # GoogleTest and the printer every test source takes (cmake/modules.cmake, vd_test).
  set(_gtest <gtest/gtest.h> <gmock/gmock.h> tests/support/string_printer.h ${_std})
  vd_precompile(grids_tests ${_gtest} grids/dbgrid/dbgrid.h grids/dbgrid/columns/column.h)
  vd_precompile(components_tests ${_gtest} platform/win/messages.h platform/win/headless/headless.h)
  vd_precompile(rtl_tests ${_gtest} platform/rtl/exceptions.h)
endif()
