# Platform libraries. libpng is required (graphs are also written as PNG files); libsixel and
# SDL2 each add a way to show a graph and are left out when missing at build time.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(korval_platform PUBLIC PkgConfig::PNG)

pkg_check_modules(SIXEL IMPORTED_TARGET libsixel)
if(SIXEL_FOUND)
  target_link_libraries(korval_platform PUBLIC PkgConfig::SIXEL)
  target_compile_definitions(korval_platform PUBLIC KORVAL_HAVE_SIXEL=1)
endif()

# SDL2 is not linked: the desktop window loads it when it first opens (see
# sdl_picture_window.cc), because loading it with its own libraries at start would take most of
# korval's start-up time. Its headers are needed here; the library itself at run time.
pkg_check_modules(SDL2 sdl2)
if(SDL2_FOUND)
  target_include_directories(korval_platform PRIVATE ${SDL2_INCLUDE_DIRS})
  target_compile_options(korval_platform PRIVATE ${SDL2_CFLAGS_OTHER})
  target_link_libraries(korval_platform PUBLIC ${CMAKE_DL_LIBS})
  target_compile_definitions(korval_platform PUBLIC KORVAL_HAVE_SDL2=1)
endif()
