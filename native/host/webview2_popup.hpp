#pragma once
// The windows the page opens: the printed summary, the receipt and the
// full-size image. Each is a window of this program's own around a web view
// made by the application (WebView2's default pop-up would carry none of the
// application's settings: developer tools, accelerator keys and zoom would be
// live there). Such a window gets the main window's settings, no bridge (its
// messages are off, and its link back to the page that opened it is cut
// before any document runs), and may go nowhere but a blank document the page
// writes itself. Windows only (webview2_popup.cpp).

#include <windows.h>

#include <memory>
#include <string>

#include "WebView2.h"

namespace vora::host {

class PopupWindows {
 public:
  PopupWindows(HWND owner, std::wstring title);
  ~PopupWindows();
  PopupWindows(const PopupWindows&) = delete;
  PopupWindows& operator=(const PopupWindows&) = delete;

  // Answers WebView2's request for a new window the page may open: a window
  // of its own is made and handed back once its web view is ready (the
  // request is deferred until then). Any failure opens no window.
  HRESULT open(ICoreWebView2Environment* environment, ICoreWebView2NewWindowRequestedEventArgs* args);

  // Closes every open window and releases its web view (before the main
  // window's environment goes).
  void close_all();

  struct Popup;  // webview2_popup.cpp

 private:
  HWND owner_;
  std::wstring title_;
  std::unique_ptr<struct PopupList> popups_;
};

}  // namespace vora::host
