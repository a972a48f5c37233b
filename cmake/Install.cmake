# Installing the game (cmake --install build --prefix DIR) the way Linux games install:
#   bin/zippity                                   the game
#   share/zippity/assets, share/zippity/audio     its data and its synthesised sounds
#   share/applications/<id>.desktop               the menu entry
#   share/icons/hicolor/NxN/apps/<id>.png         the icon, drawn by the game from the default car
#   share/metainfo/<id>.metainfo.xml              the software centre's description
# The installed game finds its data from its own location (../share/zippity) and writes
# only to the player's data directory. The fonts come from the Debian font packages.
include(GNUInstallDirs)

set(ZP_APP_ID com.pocketfolk.Zippity)
set(ZP_ICON_SIZES 16 24 32 48 64 128 256 512)
set(ZP_ICON_DIR ${CMAKE_BINARY_DIR}/generated/icons)
string(REPLACE ";" " " ZP_ICON_SIZE_LIST "${ZP_ICON_SIZES}")

install(TARGETS zippity RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zippity/assets)
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/audio/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zippity/audio
        FILES_MATCHING PATTERN "*.wav")
# The icons are drawn by the game just installed (so the build itself stays quick), then
# installed like any other file.
install(CODE "
  string(RANDOM LENGTH 8 batch)
  set(icons \"${ZP_ICON_DIR}/\${batch}\")  # one folder per install: two may run at once
  execute_process(
    COMMAND \${CMAKE_COMMAND} \"-DGAME=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zippity\"
            \"-DOUT=\${icons}\" \"-DSIZES=${ZP_ICON_SIZE_LIST}\" -DAPP_ID=${ZP_APP_ID}
            -P ${CMAKE_SOURCE_DIR}/cmake/install/RenderIcons.cmake
    RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    file(REMOVE_RECURSE \"\${icons}\")
    message(FATAL_ERROR \"The application icon was not drawn; see above\")
  endif()
  file(INSTALL \"\${icons}/\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor\"
       FILES_MATCHING PATTERN \"*.png\")
  file(REMOVE_RECURSE \"\${icons}\")
")

# The menu entry names the installed binary by its full path, known only at install
# time (cmake --install --prefix may differ from the configured prefix).
configure_file(${CMAKE_SOURCE_DIR}/cmake/install/zippity.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/generated/install/${ZP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/install/${ZP_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(CODE "
  set(ZP_APP_ID ${ZP_APP_ID})
  set(ZP_INSTALLED_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zippity\")
  configure_file(\"${CMAKE_SOURCE_DIR}/cmake/install/zippity.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/generated/install/${ZP_APP_ID}.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/generated/install/${ZP_APP_ID}.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

add_test(NAME install_and_play_from_prefix
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/install/InstallTest.sh ${CMAKE_BINARY_DIR} ${ZP_APP_ID} "${ZP_ICON_SIZE_LIST}")
set_tests_properties(install_and_play_from_prefix PROPERTIES SKIP_RETURN_CODE 77)
