# The Debian package, made by CPack's DEB generator from what "cmake
# --install" puts in place: "make deb" (tools/build_deb.sh) configures a
# release build for /usr and runs cpack. The version is the project's, the
# one number --version, the metainfo and the Qt part's check also give.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # tessaly_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tessaly developers <tessaly@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator sheet with a function plotter")
# The long description: CPack indents it and marks empty lines as Debian's
# control format wants.
set(CPACK_PACKAGE_DESCRIPTION
"Tessaly is a desktop calculator. On the left you write lines such as
a=10 or c=a+ln(b), and every keystroke evaluates the whole sheet again in
80-bit extended precision, each line seeing the names defined above it.
On the right you write expressions in x, and every keystroke redraws them
as curves; a graph view zooms, traces and exports them.

The same sheet, plot and graph run without a window from the command
line, for scripts and pipes.")
# The run-time dependencies are computed by dpkg-shlibdeps from the
# libraries the program and its Qt part link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/strip_comments.cmake)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
