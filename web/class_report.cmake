# The class report's files beside the page, which loads them when the
# teacher first opens its view (web/report_view.js): the module, its workers'
# script and the scripts that the page and the workers share.
set(REPORT_SCRIPTS report_builder.js report_module.js report_table.js report_worker.js rgb_png.js)
set(REPORT_FILES ${WEB_DIR}/equidistant_report.js ${WEB_DIR}/equidistant_report.wasm)
foreach(script ${REPORT_SCRIPTS})
  list(APPEND REPORT_FILES ${WEB_DIR}/${script})
endforeach()
list(TRANSFORM REPORT_SCRIPTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
# Before, web/check_bridge.py finds what the module and its scripts call of
# each other that the other side no longer has.
get_target_property(REPORT_BRIDGE equidistant_report REPORT_BRIDGE_FILES)
add_custom_command(
  OUTPUT ${REPORT_FILES}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/web/check_bridge.py --report ${REPORT_BRIDGE} ${REPORT_SCRIPTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:equidistant_report>/equidistant_report.js
          $<TARGET_FILE_DIR:equidistant_report>/equidistant_report.wasm ${REPORT_SCRIPTS} ${WEB_DIR}/
  DEPENDS equidistant_report ${REPORT_SCRIPTS} ${PROJECT_SOURCE_DIR}/web/check_bridge.py ${REPORT_BRIDGE}
  COMMENT "Putting the class report's files beside the page in ${WEB_DIR}")
