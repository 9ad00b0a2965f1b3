# Copies the package's headers to VD_INCLUDE_DIR (under DESTDIR), each include of another
# of them ("platform/...", "components/...", "grids/...") made "vd/...", so that a program
# sees only the one folder vd among its include paths. The GTK back end's own headers stay
# out: a program reaches that back end through platform/ui/gtk_loader.h.
file(GLOB_RECURSE _headers RELATIVE ${VD_SOURCE_DIR} ${VD_SOURCE_DIR}/platform/*.h ${VD_SOURCE_DIR}/components/*.h
     ${VD_SOURCE_DIR}/grids/*.h)
list(FILTER _headers EXCLUDE REGEX "^platform/(win|ui)/gtk/")
set(_root "$ENV{DESTDIR}${VD_INCLUDE_DIR}")
message(STATUS "Installing: ${_root} (the package's headers)")
foreach(_header ${_headers})
  file(READ ${VD_SOURCE_DIR}/${_header} _text)
  string(REGEX REPLACE "#include \"(platform|components|grids)/" "#include \"vd/\\1/" _text "${_text}")
  set(_target ${_root}/${_header})
  # An unchanged header keeps its time, so a program's build does not start again.
  if(EXISTS ${_target})
    file(READ ${_target} _old)
    if(_old STREQUAL _text)
      continue()
    endif()
  endif()
  file(WRITE ${_target} "${_text}")
endforeach()
