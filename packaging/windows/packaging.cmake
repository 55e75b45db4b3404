# The setup program for Windows: CPack with NSIS (Debian's nsis) builds
# vora-location-<version>-win64-setup.exe from NSIS.template.in (French texts,
# 64-bit Unicode installer). It installs both programs, the WebView2 loader and
# the licences into Program Files; the uninstaller leaves the agency's data
# folder where it is.

install(TARGETS vora-location vora-request RUNTIME DESTINATION .)
install(FILES ${VORA_WEBVIEW2_NATIVE}/x64/WebView2Loader.dll DESTINATION .)
# The licences of what the programs carry: the WebView2 loader's, and those of
# the libraries linked in statically, as Debian ships them.
install(FILES ${VORA_WEBVIEW2_SDK}/LICENSE.txt DESTINATION licences RENAME WebView2-LICENSE.txt)
install(FILES ${VORA_WEBVIEW2_SDK}/NOTICE.txt DESTINATION licences RENAME WebView2-NOTICE.txt)
foreach(package libsqlite3-0 nlohmann-json3-dev libz-mingw-w64 mingw-w64-common gcc-mingw-w64-x86-64-posix-runtime)
  if(EXISTS /usr/share/doc/${package}/copyright)
    install(FILES /usr/share/doc/${package}/copyright DESTINATION licences RENAME ${package}.txt)
  endif()
endforeach()

list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})  # NSIS.template.in
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "${VORA_PRODUCT_NAME}")
set(CPACK_PACKAGE_VENDOR "${VORA_PRODUCT_NAME}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME vora-location-${PROJECT_VERSION}-win64-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${VORA_PRODUCT_NAME}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${VORA_IDENTIFIER})
set(CPACK_NSIS_PACKAGE_NAME "${VORA_PRODUCT_NAME}")
set(CPACK_NSIS_DISPLAY_NAME "${VORA_PRODUCT_NAME}")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/vora-location.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/windows/vora-location.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME vora-location.exe)
set(CPACK_NSIS_VORA_DATA_FOLDER "%APPDATA%\\${VORA_IDENTIFIER}")
# The template is UTF-8 (French texts).
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-INPUTCHARSET UTF8")
set(CPACK_MONOLITHIC_INSTALL ON)
# Values reach the template as written here (the data folder holds a backslash).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
