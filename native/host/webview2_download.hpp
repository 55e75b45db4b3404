#pragma once
// Files the page hands to the browser (the backup or a CSV, when the page
// falls back to a download): the system's save dialog asks where, with the
// name the page suggested; the file is written where the person chose, and
// nothing is written when they cancel. WebView2 alone would save it, without
// asking, into the Downloads folder. Windows only (webview2_download.cpp).

#include <windows.h>

#include "WebView2.h"

namespace vora::host {

// Subscribes the view's DownloadStarting event. The dialog is shown after the
// event's handler has returned (the download waits on a deferral).
HRESULT ask_where_downloads_go(ICoreWebView2* view, HWND window);

}  // namespace vora::host
