# Man pages (written for scdoc, filled with the version and the install paths, compressed as
# Debian installs them), shell completions for korval-fit, and the documentation.

find_program(KORVAL_SCDOC scdoc)
if(NOT KORVAL_SCDOC)
  message(FATAL_ERROR "scdoc makes the man pages: run scripts/setup, or apt-get install scdoc")
endif()
find_program(KORVAL_GZIP gzip REQUIRED)

# The date in the man pages: the last commit's, so that a build of the same sources gives the
# same pages.
set(KORVAL_SOURCE_DATE_EPOCH "" CACHE STRING "Date of the man pages in seconds since 1970 (default: last commit)")
if(NOT KORVAL_SOURCE_DATE_EPOCH)
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE KORVAL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
endif()
if(NOT KORVAL_SOURCE_DATE_EPOCH)
  string(TIMESTAMP KORVAL_SOURCE_DATE_EPOCH "%s" UTC)
endif()

set(KORVAL_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/korval)
set(KORVAL_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})
set(man_pages)
foreach(page korval.1 korval-fit.1)
  set(filled ${PROJECT_BINARY_DIR}/man/${page}.scd)
  set(roff ${PROJECT_BINARY_DIR}/man/${page})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.scd ${filled} @ONLY)
  add_custom_command(
    OUTPUT ${roff} ${roff}.gz
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KORVAL_SOURCE_DATE_EPOCH}
            sh -c "\"$0\" < \"$1\" > \"$2\"" ${KORVAL_SCDOC} ${filled} ${roff}
    COMMAND ${KORVAL_GZIP} -9nf -k ${roff}
    DEPENDS ${filled}
    COMMENT "Man page ${page}"
    VERBATIM)
  list(APPEND man_pages ${roff}.gz)
  install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(korval_man_pages ALL DEPENDS ${man_pages})

# Where each shell looks for completions under the install prefix. zsh on Debian reads
# vendor-completions below /usr and site-functions below /usr/local.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(zsh_completions ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
else()
  set(zsh_completions ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
endif()
install(FILES completions/korval-fit.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME korval-fit)
install(FILES completions/_korval-fit DESTINATION ${zsh_completions})
install(FILES completions/korval-fit.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# The README (its pictures in docs/ beside it) and the example data.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY data/examples DESTINATION ${CMAKE_INSTALL_DOCDIR})
