# The installed layout and the Debian package.
#   cmake --install build --prefix /usr     (or DESTDIR=... for staging)
#   cd build && cpack -G DEB                 (morvane2x_VERSION_ARCH.deb)
# The program goes to bin/, its resources, music and the Lumos pack to
# share/morvane2x/ (found from the program's own folder, see
# src/gamedirs.cpp), with a desktop entry, icons and a manual page.
install(TARGETS morvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${MORVANE_ASSETS}/res ${MORVANE_ASSETS}/music
  DESTINATION ${MORVANE_SHAREDIR})
install(FILES ${CMAKE_BINARY_DIR}/lumos.dat DESTINATION ${MORVANE_SHAREDIR}/data)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/morvane2x.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 64 256)
  install(FILES ${MORVANE_ASSETS}/icons/morvane2x-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME morvane2x.png)
endforeach()

# The manual page and the changelog compressed as Debian wants them; the
# copyright file holds our licence and the font's.
set(MORVANE_PACKAGING ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${MORVANE_PACKAGING}/morvane.6.gz ${MORVANE_PACKAGING}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVANE_PACKAGING}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/morvane.6 > ${MORVANE_PACKAGING}/morvane.6.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${MORVANE_PACKAGING}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/morvane.6 ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(packaging-files ALL
  DEPENDS ${MORVANE_PACKAGING}/morvane.6.gz ${MORVANE_PACKAGING}/changelog.gz)
install(FILES ${MORVANE_PACKAGING}/morvane.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${MORVANE_PACKAGING}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvane2x)

set(CPACK_PACKAGE_NAME morvane2x)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Morvane2X developers <morvane2x@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player tile-puzzle game")
# CPack puts the summary first and indents these lines under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lead the hero, Lumo, to the exit of each level, collecting chips, keys and
boots, under either of two rulesets that replay tick for tick. Comes with
the Lumos level pack of thirty levels.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The program is in bin/ (not games/), so the section is not "games".
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/morvane2x")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only what the game needs: the test and tool programs are not installed.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
endif()
include(CPack)
