# Installing the desktop game and packaging it for Debian: `cmake --install` and `cpack` (scripts/package.sh).
#   bin/beamstrike                                         the program
#   share/beamstrike/content/                              its content, found from the program's own folder
#   share/applications/beamstrike.desktop                  the desktop menu's entry
#   share/icons/hicolor/<size>x<size>/apps/beamstrike.png  the icon, drawn at build time by tools/make_icons.py
include(GNUInstallDirs)

set(BS_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/beamstrike/content)
file(RELATIVE_PATH content_from_bin /${CMAKE_INSTALL_BINDIR} /${BS_INSTALL_CONTENT_DIR})
set_property(SOURCE app/desktop/content_dir.cpp APPEND PROPERTY COMPILE_DEFINITIONS BS_CONTENT_FROM_BIN="${content_from_bin}")

# A build folder holds the content where an unpacked archive would: beside the program.
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/content SYMBOLIC)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(BS_ICON_SIZES 16 24 32 48 64 128 256)
set(icons)
foreach(size IN LISTS BS_ICON_SIZES)
  list(APPEND icons ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/beamstrike.png)
endforeach()
add_custom_command(OUTPUT ${icons}
                   COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/make_icons.py ${CMAKE_BINARY_DIR}/icons ${BS_ICON_SIZES}
                   DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_icons.py
                   COMMENT "Drawing the icon")
add_custom_target(bs_icons ALL DEPENDS ${icons})

install(TARGETS beamstrike RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${BS_INSTALL_CONTENT_DIR} FILES_MATCHING PATTERN "*.json")
install(FILES app/desktop/beamstrike.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME beamstrike)
set(CPACK_PACKAGE_VENDOR "The beamstrike developers")
set(CPACK_PACKAGE_CONTACT "The beamstrike developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player first-person military shooter")
set(CPACK_PACKAGE_DESCRIPTION "Thirty missions against squads of soldiers, with beam weapons bought and upgraded in \
the garage between them. Plays with a mouse and keyboard, a gamepad or a touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # beamstrike_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the program links come from dpkg-shlibdeps. Named here are what it loads at run time: the
# font the text is drawn with (app/render/font.h), and the EGL or GLX library SDL creates the GLES context through,
# with Mesa's drivers behind them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1, libgl1, libgl1-mesa-dri")
include(CPack)

if(BS_TESTS)
  enable_testing()
  # Builds the package from the release build, unpacks it into an empty folder and plays it from there.
  add_test(NAME package COMMAND ${CMAKE_SOURCE_DIR}/tests/package/package_test.sh ${PROJECT_VERSION})
  set_tests_properties(package PROPERTIES TIMEOUT 1200)
endif()
