# What `cmake --install` lays out under the prefix:
#   bin/brindlewick
#   share/brindlewick/{content,sounds,sprites}  the game finds them from bin/ (../share/brindlewick)
#   share/applications/brindlewick.desktop, share/icons/hicolor/*/apps/brindlewick.png
#   share/metainfo/<id>.metainfo.xml            AppStream
# The install must stay relocatable: nothing installed may name the prefix.
include(GNUInstallDirs)

set(BW_APPSTREAM_ID "example.brindlewick.Brindlewick")
set(BW_DATA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/brindlewick")

install(TARGETS brindlewick RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION "${BW_DATA_INSTALL_DIR}/content")
install(DIRECTORY "${CMAKE_BINARY_DIR}/sounds/" DESTINATION "${BW_DATA_INSTALL_DIR}/sounds")
install(DIRECTORY "${CMAKE_BINARY_DIR}/sprites/" DESTINATION "${BW_DATA_INSTALL_DIR}/sprites"
        FILES_MATCHING PATTERN "atlas.*")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/brindlewick.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
configure_file("${CMAKE_SOURCE_DIR}/packaging/brindlewick.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/packaging/${BW_APPSTREAM_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/${BW_APPSTREAM_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The Debian package (`make package`): installed under /usr; its dependencies are the shared
# libraries the binary links, found by dpkg-shlibdeps, plus what no link shows: the font the texts
# are drawn with and OpenGL, which libepoxy and SDL2 open at run time.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "brindlewick")
set(CPACK_PACKAGE_VENDOR "Brindlewick")
set(CPACK_PACKAGE_CONTACT "Brindlewick developers <games@brindlewick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down stealth game")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer the thief through hand-built levels, take every chest to open the exit gate, and slip past guards, sweeping cameras and pulsing laser barriers.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BW_PAGES_HOST}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
include(CPack)
