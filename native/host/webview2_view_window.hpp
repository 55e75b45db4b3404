#pragma once
// What every window around a web view of the application does alike, the
// main window and the windows the page opens: the view fills the window,
// follows it when it moves, takes the focus with it, runs the work posted to
// it (webview2_com.hpp), and goes nowhere but the application's own pages and
// the blank documents the page writes. Windows only.

#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "WebView2.h"
#include "host/page_origin.hpp"
#include "host/webview2_com.hpp"

namespace vora::host {

inline void fit_view(HWND window, ICoreWebView2Controller* controller) {
  if (controller == nullptr) return;
  RECT bounds;
  GetClientRect(window, &bounds);
  controller->put_Bounds(bounds);
}

// True when the message was one of those and has been answered (with 0).
inline bool answer_view_window_message(HWND window, UINT message, LPARAM lparam,
                                       ICoreWebView2Controller* controller) {
  switch (message) {
    case WM_SIZE:
      fit_view(window, controller);
      return true;
    case WM_MOVE:
      if (controller != nullptr) controller->NotifyParentWindowPositionChanged();
      return true;
    case WM_SETFOCUS:
      if (controller != nullptr) controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
      return true;
    case run_posted_work_message: {
      const std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(lparam));
      (*work)();
      return true;
    }
    default:
      return false;
  }
}

inline HRESULT refuse_foreign_navigation(ICoreWebView2NavigationStartingEventArgs* args) {
  LPWSTR uri = nullptr;
  args->get_Uri(&uri);
  const std::string address = taken_text(uri);
  if (is_allowed_navigation(webview2_page_origin, address)) return S_OK;
  std::fprintf(stderr, "Navigation refusée : %s\n", address.c_str());
  return args->put_Cancel(TRUE);
}

}  // namespace vora::host
