#pragma once
// The settings every web view of the application gets, its main window's and
// the windows the page opens (printed summary, receipt, full-size image)
// alike: in a release build no developer tools, no browser accelerator keys
// (reload, find, zoom, developer tools' keys), no zoom by keys, wheel, pinch
// or swipe navigation, no status bar, no host objects. Windows only
// (webview2_settings.cpp).

#include <windows.h>

#include "WebView2.h"

namespace vora::host {

#ifdef VORA_DEVELOPER_TOOLS
inline constexpr BOOL developer_tools = TRUE;
#else
inline constexpr BOOL developer_tools = FALSE;
#endif

// `with_bridge`: whether the page's messages reach the host (the main window
// only; a window the page opened gets none).
HRESULT apply_view_settings(ICoreWebView2* view, bool with_bridge);

}  // namespace vora::host
