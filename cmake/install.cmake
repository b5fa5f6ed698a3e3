# Installing the desktop game: `cmake --install`.
#   bin/beamstrike                                         the program
#   share/beamstrike/content/                              its content, found from the program's own folder
#   share/applications/beamstrike.desktop                  the desktop menu's entry
#   share/icons/hicolor/<size>x<size>/apps/beamstrike.png  the icon, drawn at build time by tools/make_icons.py
include(GNUInstallDirs)

set(BS_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/beamstrike/content)
file(RELATIVE_PATH content_from_bin /${CMAKE_INSTALL_BINDIR} /${BS_INSTALL_CONTENT_DIR})
set_property(SOURCE app/driver/content_dir.cpp APPEND PROPERTY COMPILE_DEFINITIONS BS_CONTENT_FROM_BIN="${content_from_bin}")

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
