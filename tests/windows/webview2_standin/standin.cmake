# The WebView2 stand-in (standin.cpp), built where the WebView2 SDK was
# restored: WebView2Loader.dll in tests/webview2-standin/ of the build folder,
# which webview2_standin_test.py puts beside a copy of vora-location.exe. Its
# base classes are written from the SDK's WebView2.h at build time
# (make_stubs.py).
if(NOT VORA_WEBVIEW2_SDK)
  return()
endif()
set(VORA_STANDIN_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VORA_STANDIN_HEADER ${VORA_WEBVIEW2_SDK}/build/native/include/WebView2.h)
set(VORA_STANDIN_STUBS ${CMAKE_CURRENT_BINARY_DIR}/webview2-standin-generated/stubs.hpp)
set(VORA_STANDIN_INTERFACES
    ICoreWebView2Environment ICoreWebView2Controller ICoreWebView2_4 ICoreWebView2Settings6
    ICoreWebView2WebResourceRequest ICoreWebView2WebResourceRequestedEventArgs ICoreWebView2WebResourceResponse
    ICoreWebView2NavigationStartingEventArgs ICoreWebView2NewWindowRequestedEventArgs
    ICoreWebView2WebMessageReceivedEventArgs ICoreWebView2DownloadStartingEventArgs
    ICoreWebView2ProcessFailedEventArgs ICoreWebView2Deferral)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${VORA_STANDIN_STUBS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/webview2-standin-generated
  COMMAND ${Python3_EXECUTABLE} ${VORA_STANDIN_DIR}/make_stubs.py ${VORA_STANDIN_HEADER} ${VORA_STANDIN_STUBS}
          ${VORA_STANDIN_INTERFACES}
  DEPENDS ${VORA_STANDIN_DIR}/make_stubs.py ${VORA_STANDIN_HEADER}
  VERBATIM)
add_library(webview2_standin SHARED ${VORA_STANDIN_DIR}/standin.cpp ${VORA_STANDIN_STUBS})
target_include_directories(webview2_standin SYSTEM PRIVATE ${VORA_WEBVIEW2_SDK}/build/native/include
                                                           ${PROJECT_SOURCE_DIR}/native/host/windows_compat)
target_include_directories(webview2_standin PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/webview2-standin-generated)
target_link_libraries(webview2_standin PRIVATE user32 ole32 uuid)
target_link_options(webview2_standin PRIVATE -static)
set_target_properties(webview2_standin PROPERTIES OUTPUT_NAME WebView2Loader PREFIX ""
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/webview2-standin)
