# The workbook templates are build outputs: the generator writes them beside
# the program, where the program looks for them.
get_target_property(STADEX_PROGRAM_DIR stadex BINARY_DIR)
set(STADEX_TEMPLATE_FILES ${STADEX_PROGRAM_DIR}/outstadex.xlsx ${STADEX_PROGRAM_DIR}/stadmo_schet.xlsx
    ${STADEX_PROGRAM_DIR}/spravka.xlsx)
add_custom_command(
  OUTPUT ${STADEX_TEMPLATE_FILES}
  COMMAND stadex_templates $<TARGET_FILE_DIR:stadex>
  DEPENDS stadex_templates
  COMMENT "Writing the workbook templates"
  VERBATIM)
add_custom_target(stadex_template_files ALL DEPENDS ${STADEX_TEMPLATE_FILES})
