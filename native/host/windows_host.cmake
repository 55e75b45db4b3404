# The desktop application on Windows: a Win32 window around WebView2
# (webview2_shell.cpp), a Windows program without a console. The WebView2 SDK
# is the NuGet package Microsoft.Web.WebView2, restored into the build folder
# by tools/build-windows.sh and named by VORA_WEBVIEW2_SDK; without it the
# window is not built (the rest of the Windows build is).

set(VORA_WEBVIEW2_SDK "" CACHE PATH "Folder of the restored Microsoft.Web.WebView2 package")
if(NOT VORA_WEBVIEW2_SDK)
  message(STATUS "Kit WebView2 absent : vora-location.exe n’est pas construit")
  return()
endif()
set(VORA_WEBVIEW2_NATIVE ${VORA_WEBVIEW2_SDK}/build/native)
if(NOT EXISTS ${VORA_WEBVIEW2_NATIVE}/include/WebView2.h OR NOT EXISTS ${VORA_WEBVIEW2_NATIVE}/x64/WebView2Loader.dll)
  message(FATAL_ERROR "${VORA_WEBVIEW2_SDK} ne contient pas WebView2.h et WebView2Loader.dll (x64)")
endif()

enable_language(RC)
set(VORA_VERSION_QUAD "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(VORA_VERSION_QUAD_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(VORA_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/generated/vora-location.manifest)
set(VORA_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/vora-location.ico)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/vora-location.manifest ${VORA_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/vora-location.rc.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/vora-location.rc @ONLY)

add_executable(vora-location WIN32
  main.cpp
  webview2_download.cpp
  webview2_options.cpp
  webview2_popup.cpp
  webview2_runtime.cpp
  webview2_settings.cpp
  webview2_shell.cpp
  window_commands_windows.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/generated/vora-location.rc)
# WebView2.h as the SDK ships it, and the one header name it spells
# differently from MinGW-w64 (windows_compat/EventToken.h).
target_include_directories(vora-location SYSTEM PRIVATE ${VORA_WEBVIEW2_NATIVE}/include
                                                         ${CMAKE_CURRENT_SOURCE_DIR}/windows_compat)
target_link_libraries(vora-location PRIVATE vora_host_shared vora_data_folder user32 shlwapi ole32 shell32 uuid
                                            vora_warnings)
target_compile_definitions(vora-location PRIVATE $<$<CONFIG:Debug>:VORA_DEVELOPER_TOOLS=1>)
# The runtime version the SDK expects, as its WebView2EnvironmentOptions.h
# names it (that header itself needs WRL, which this window does without).
file(STRINGS ${VORA_WEBVIEW2_NATIVE}/include/WebView2EnvironmentOptions.h VORA_WEBVIEW2_TARGET_LINE
     REGEX "define CORE_WEBVIEW_TARGET_PRODUCT_VERSION")
string(REGEX MATCH "L\"[0-9.]+\"" VORA_WEBVIEW2_TARGET_VERSION "${VORA_WEBVIEW2_TARGET_LINE}")
if(NOT VORA_WEBVIEW2_TARGET_VERSION)
  message(FATAL_ERROR "version cible du kit WebView2 introuvable dans WebView2EnvironmentOptions.h")
endif()
target_compile_definitions(vora-location PRIVATE "VORA_WEBVIEW2_TARGET_VERSION=${VORA_WEBVIEW2_TARGET_VERSION}")
set_target_properties(vora-location PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
# The loader beside the program, as it is installed.
add_custom_command(TARGET vora-location POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VORA_WEBVIEW2_NATIVE}/x64/WebView2Loader.dll ${PROJECT_BINARY_DIR}
  VERBATIM)

include(${PROJECT_SOURCE_DIR}/packaging/windows/packaging.cmake)
