# Installation and the Debian package of the desktop application.
include(GNUInstallDirs)

install(TARGETS vora-location RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT application)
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
