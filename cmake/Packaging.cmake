# The Debian package: `cpack -G DEB` in the build tree makes quillmere_<version>_<arch>.deb
# from what `cmake --install` puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillmere developers")
set(CPACK_PACKAGE_CONTACT "Quillmere developers <quillmere@users.noreply.github.io>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quillmere.github.io/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watch a small neural network learn logic functions")
# Debian wants the long description in lines of less than 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quillmere is a teaching tool. A network of two inputs, two hidden nodes and"
  "one output node learns AND, OR, XOR or NXOR by back-propagation, while its"
  "window shows every weight and bias, the error of each training row, a"
  "diagram of the network and a chart of the error as it falls.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CPACK_PACKAGE_HOMEPAGE_URL})
# The libraries come from dpkg-shlibdeps reading the binary; Qt's platform plugins are loaded
# at run time, so no library names them, yet without them no window can open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# The fonts the window's layout is measured in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-extra")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
