#pragma once
// What every window around a web view of the application does alike, the
// main window and the windows the page opens: its content is sized in logical
// pixels, the view fills the window, follows it when it moves or changes
// monitor scale, takes the focus with it, runs the work posted to it
// (webview2_com.hpp), and goes nowhere but the application's own pages and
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

constexpr DWORD view_window_style = WS_OVERLAPPEDWINDOW;
constexpr DWORD view_window_ex_style = 0;

// Logical pixels of content to the window's pixels at that scale, frame included.
inline SIZE outer_size(int inner_width, int inner_height, UINT dpi) {
  RECT rect{0, 0, MulDiv(inner_width, static_cast<int>(dpi), 96), MulDiv(inner_height, static_cast<int>(dpi), 96)};
  AdjustWindowRectExForDpi(&rect, view_window_style, FALSE, view_window_ex_style, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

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
    case WM_DPICHANGED: {  // moved to a monitor of another scale: the size Windows suggests for it
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return true;
    }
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
