# The Debian package: cpack -G DEB in a build configured with CMAKE_INSTALL_PREFIX=/usr
# (scripts/package does both). Its dependencies are computed from the programs' shared
# libraries by dpkg-shlibdeps.

set(KORVAL_PACKAGE_MAINTAINER "KORVAL maintainers <maintainers@korval.invalid>"
    CACHE STRING "Maintainer named in the Debian package and its change log")

# Debian's copyright and change log files, beside the README.
set(ENV{SOURCE_DATE_EPOCH} ${KORVAL_SOURCE_DATE_EPOCH})
string(TIMESTAMP KORVAL_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${KORVAL_GZIP} -9nf -k ${PROJECT_BINARY_DIR}/packaging/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_target(korval_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korval)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KORVAL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KORVAL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2 is loaded only when a graph is first shown in a desktop window, so no library names it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "least-squares fitting at the terminal")
# The long description below the summary; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "KORVAL fits up to 200 measured points, with optional weights, to one of ten
classical functional forms (straight line, polynomials, exponential,
logarithmic and reciprocal forms) by the method of least squares, and reports
the coefficients with their standard deviations and 95% confidence intervals,
the correlation coefficient and a table of residuals.

korval is the interactive program, on an 80 x 25 text screen, with listings
and reports on the screen or a printer and a graph of the fit in the terminal
or a desktop window. korval-fit fits a data file from a script and prints the
same report, or the fit as JSON, and can draw the graph into a PNG file.")
include(CPack)
