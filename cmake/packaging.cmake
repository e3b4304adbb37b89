# The Debian package: `cpack -G DEB` in the build folder makes tavirelo_<version>_<arch>.deb with
# both programs, the data bank tool, the data bank, the help, the icon and the desktop entry,
# installed under /usr. Library dependencies are found by dpkg-shlibdeps (Qt 6 among them); the
# fonts the windows are drawn with are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavirelo)
set(CPACK_PACKAGE_VENDOR "Tavirelo")
set(CPACK_PACKAGE_CONTACT "Tavirelo developers <tavirelo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Chemical equilibrium of the Claus furnace gas (Gibbs energy minimisation)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n\
Tavirelo computes the equilibrium of the reaction-furnace gas of a sulfur-recovery unit by\n\
minimising its Gibbs energy, finds the temperature of least conversion to elemental sulfur,\n\
gives three sulfur dew points and a conversion table, and writes its Spanish report.\n\
It holds the desktop program tavirelo, the command line tavirelo-cli and the data bank.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The Python module is for Debian's Python; studies on a cluster use Dask.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3 (>= 3.11), python3 (<< 3.12)")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-distributed")
set(CPACK_STRIP_FILES ON)
include(CPack)
