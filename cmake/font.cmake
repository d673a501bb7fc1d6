# The 4 x 6 dot-matrix font file is made from its readable source, data/font/4x6.txt. The build
# writes it into the build tree; a test checks that data/4x6.fon (the file installed and read)
# equals it, and the target update_font copies it over data/4x6.fon after a glyph was edited.
add_executable(make_font tools/make_font.cc)
target_compile_options(make_font PRIVATE ${KORVAL_WARNINGS})

set(KORVAL_FONT_SOURCE ${PROJECT_SOURCE_DIR}/data/font/4x6.txt)
set(KORVAL_GENERATED_FONT ${PROJECT_BINARY_DIR}/generated/4x6.fon)
add_custom_command(
  OUTPUT ${KORVAL_GENERATED_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND make_font ${KORVAL_FONT_SOURCE} ${KORVAL_GENERATED_FONT}
  DEPENDS make_font ${KORVAL_FONT_SOURCE}
  COMMENT "Making 4x6.fon from data/font/4x6.txt")
add_custom_target(korval_font ALL DEPENDS ${KORVAL_GENERATED_FONT})
add_custom_target(update_font
  COMMAND ${CMAKE_COMMAND} -E copy ${KORVAL_GENERATED_FONT} ${PROJECT_SOURCE_DIR}/data/4x6.fon
  DEPENDS korval_font)
if(TARGET korval_tests)
  add_dependencies(korval_tests korval_font)
endif()
