# The Debian package of both programs and vortexa-render, made by CPack from
# the same install rules as `cmake --install` (scripts/package.sh builds it).
# Its dependencies come from the binaries (dpkg-shlibdeps); the files Debian
# wants beside them are added by debian/DebianFiles.cmake.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vortexa-linoria)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vortexa team <vortexa@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fractal explorer and geometry drawing editor")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vortexa draws the Mandelbrot set, Julia sets and the Newton fractal of
z^3 - 1, zooms into them with the mouse and the keyboard, and saves views as
parameter files and pictures as BMP or PNG files. vortexa-render renders a
saved view, or the frames of a zoom movie, at any size without a window.
.
Linoria is a small editor of geometric drawings: lines, circles, ellipses
and perpendiculars, saved as project files and exported as PNG, SVG or PDF.
.
Both programs speak Czech and English.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vortexa.example.org/)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (file dialogs) in Czech.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

# Installed as into /usr, so that the desktop entries name /usr/bin and
# /usr/lib/<program>; DESTDIR leaves the MIME and desktop caches to dpkg's
# triggers.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/debian/DebianFiles.cmake)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)

include(CPack)
