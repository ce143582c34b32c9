# Run by `cmake --install` and CPack: writes the desktop entry with the
# absolute path of the teacher's guide under the prefix installed to, so that
# its action opens the guide wherever the program went.
# In: DESKTOP_TEMPLATE (NAME.desktop.in), DESKTOP_DIR and GUIDE_DIR (each
# relative to the prefix, or absolute).
foreach(dir DESKTOP_DIR GUIDE_DIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(GUIDE_HTML "${GUIDE_DIR}/guide.html")
get_filename_component(name "${DESKTOP_TEMPLATE}" NAME_WLE)
set(entry "$ENV{DESTDIR}${DESKTOP_DIR}/${name}")
message(STATUS "Installing: ${entry}")
configure_file("${DESKTOP_TEMPLATE}" "${entry}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
