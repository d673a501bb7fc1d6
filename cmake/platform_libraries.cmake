# Platform libraries. libpng is required (graphs are also written as PNG files); libsixel and
# SDL2 each add a way to show a graph and are left out when missing.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(korval_core PUBLIC PkgConfig::PNG)

pkg_check_modules(SIXEL IMPORTED_TARGET libsixel)
if(SIXEL_FOUND)
  target_link_libraries(korval_core PUBLIC PkgConfig::SIXEL)
  target_compile_definitions(korval_core PUBLIC KORVAL_HAVE_SIXEL=1)
endif()

pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
if(SDL2_FOUND)
  target_link_libraries(korval_core PUBLIC PkgConfig::SDL2)
  target_compile_definitions(korval_core PUBLIC KORVAL_HAVE_SDL2=1)
endif()
