# The Debian package (tools/package): what `cmake --install` puts under /usr, with the
# libraries' packages found by dpkg-shlibdeps and the run-time data packages named here
# (the fonts, xdg-utils for opening links, the OpenGL drivers, SDL_mixer and libnotify the game loads at run time).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zippity)
set(CPACK_PACKAGE_VENDOR Pocketfolk)
set(CPACK_PACKAGE_CONTACT "Pocketfolk <games@pocketfolk.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait arcade game: an endless street, pellets and chasing cars")
set(CPACK_PACKAGE_DESCRIPTION "Your car drives up an endless street grid, eats pellets and coins, and is chased
by five kinds of enemy cars and a cloud wall. Power pellets frighten the chasers;
a car collection grows between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pocketfolk.invalid/zippity")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-mplus, fonts-quicksand, fonts-font-awesome, xdg-utils, libgl1, libegl1, libgl1-mesa-dri, libnotify4, libsdl2-mixer-2.0-0")
include(CPack)
