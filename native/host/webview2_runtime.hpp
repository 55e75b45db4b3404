#pragma once
// The WebView2 runtime, reached through WebView2Loader.dll beside the
// executable (loaded at run time, so that a missing loader is told to the user
// like a missing runtime rather than by the system's loader). Windows only.

#include <windows.h>

#include <expected>
#include <string>

#include "WebView2.h"

namespace vora::host {

using CreateEnvironmentFunction = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, PCWSTR user_data_folder,
                                                           ICoreWebView2EnvironmentOptions* options,
                                                           ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

struct WebView2Runtime {
  CreateEnvironmentFunction create_environment = nullptr;
  std::string version;  // of the runtime the loader chose
};

// The runtime this program can use, or why there is none (no loader, no
// runtime, or one older than the loader accepts), as a diagnostic text.
std::expected<WebView2Runtime, std::string> find_webview2_runtime();

// What the user reads when there is no usable runtime: which component to
// install, and from whom.
std::wstring runtime_missing_message(const std::string& product_name);

}  // namespace vora::host
