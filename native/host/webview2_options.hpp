#pragma once
// The options WebView2's environment is made with: the page's language is
// French ("fr-FR") whatever the language of Windows, as in the GTK window, so
// that date fields and number formats read as the agency writes them. Windows
// only (webview2_options.cpp).

#include <windows.h>

#include "WebView2.h"

namespace vora::host {

inline constexpr const wchar_t* page_language = L"fr-FR";

// A new options object with one reference, owned by the caller.
ICoreWebView2EnvironmentOptions* make_environment_options();

}  // namespace vora::host
