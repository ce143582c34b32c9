# The teacher's guide as a page to open in a browser: README.ja.md made into
# guide.html (docs/render_guide.py, with Debian's cmark-gfm), with what it
# links to at the same relative places as in the source tree: the English
# README, the worksheet, the board plan and the pictures. The package installs it, and the web
# page's build puts it beside the page.
find_program(CMARK_GFM cmark-gfm)
if(NOT CMARK_GFM)
  message(FATAL_ERROR "cmark-gfm is missing: install Debian's cmark-gfm package (scripts/install-deps.sh does)")
endif()

# Writes the guide into DIR, as part of every build, under the target TARGET,
# and names the files it writes in TEACHER_GUIDE_FILES.
function(teacher_guide dir target)
  set(docs ${PROJECT_SOURCE_DIR}/docs)
  file(GLOB pictures CONFIGURE_DEPENDS ${docs}/screenshots/*.png)
  set(copied_pictures "")
  foreach(picture IN LISTS pictures)
    get_filename_component(name ${picture} NAME)
    list(APPEND copied_pictures ${dir}/docs/screenshots/${name})
  endforeach()
  add_custom_command(
    OUTPUT ${dir}/guide.html ${dir}/README.md ${dir}/docs/worksheet.html ${dir}/docs/board-plan.svg ${copied_pictures}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/docs/screenshots
    COMMAND Python3::Interpreter ${docs}/render_guide.py ${CMARK_GFM} ${docs}/guide.css
            ${PROJECT_SOURCE_DIR}/README.ja.md ${dir}/guide.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${dir}/
    COMMAND ${CMAKE_COMMAND} -E copy ${docs}/worksheet.html ${docs}/board-plan.svg ${dir}/docs/
    COMMAND ${CMAKE_COMMAND} -E copy ${pictures} ${dir}/docs/screenshots/
    DEPENDS ${docs}/render_guide.py ${docs}/guide.css ${PROJECT_SOURCE_DIR}/README.ja.md
            ${PROJECT_SOURCE_DIR}/README.md ${docs}/worksheet.html ${docs}/board-plan.svg ${pictures}
    COMMENT "Writing the teacher's guide into ${dir}")
  set(files ${dir}/guide.html ${dir}/README.md ${dir}/docs/worksheet.html ${dir}/docs/board-plan.svg ${copied_pictures})
  add_custom_target(${target} ALL DEPENDS ${files})
  set(TEACHER_GUIDE_FILES ${files} PARENT_SCOPE)
endfunction()
