# Installation and the Debian package of the desktop application and of
# vora-request, the same requests without a window (with its manual page).
include(GNUInstallDirs)

install(TARGETS vora-location vora-request RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT application)
# vora-request's manual page, compressed as Debian's policy wants it.
find_program(VORA_GZIP gzip REQUIRED)
configure_file(${CMAKE_CURRENT_LIST_DIR}/man/vora-request.1.in ${CMAKE_CURRENT_BINARY_DIR}/man/vora-request.1 @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/man/vora-request.1.gz
  COMMAND ${VORA_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/man/vora-request.1
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/vora-request.1
  VERBATIM)
add_custom_target(vora-request-manual ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/vora-request.1.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/vora-request.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT application)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/com.vora.location.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT application)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/com.vora.location.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT application)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/com.vora.location.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT application)

set(CPACK_PACKAGE_NAME vora-location)
set(CPACK_PACKAGE_VENDOR "VORA LOCATION")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Location de motos, vélos, voitures et tuk-tuks à la journée")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vora-location)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL application)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "VORA LOCATION <support@vora.location>")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Registre des clients, dossiers de location, versements et historique, sur un seul poste.")
# Library dependencies are read from the executable (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
