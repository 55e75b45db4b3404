/*
 * Opens the page's pop-ups in windows of the program's own, each around a separate web view.
 * PopupWindows::open defers WebView2's request, creates the window and asks for a controller; when
 * that arrives, the view gets its settings, its event handlers and a script, and only then is it
 * handed back through the request. PopupList owns the open pop-ups and the view-creation callbacks
 * hold weak references, so a window closed midway ends its request without a view. WM_DESTROY
 * releases the view and drops the pop-up from the list.
 */
#include "host/webview2_popup.hpp"

#include <cstdio>
#include <functional>
#include <list>
#include <memory>

#include "host/page_origin.hpp"
#include "host/webview2_com.hpp"
#include "host/webview2_settings.hpp"
#include "host/webview2_view_window.hpp"

namespace vora::host {

namespace {

constexpr const wchar_t* popup_class_name = L"VoraLocationDocument";
constexpr int popup_width = 1000;  // logical pixels of content, as the page asks for its printed documents
constexpr int popup_height = 800;

// Runs in the new window before any document: the window keeps no way back to
// the page that opened it (its console, were it open, could not reach the
// page's bridge through `opener`).
constexpr const wchar_t* sever_opener_script = LR"js(try { window.opener = null; } catch (failure) {})js";

}  // namespace

// One pop-up. Its address is stored in the window's user data, so it must not move: the list holds
// it through a shared_ptr. The controller and view stay empty until WebView2 has made them.
struct PopupWindows::Popup {
  PopupList* list = nullptr;
  HWND window = nullptr;
  Com<ICoreWebView2Controller> controller;
  Com<ICoreWebView2> view;
};

struct PopupList {
  std::list<std::shared_ptr<PopupWindows::Popup>> open;
};

namespace {

using Popup = PopupWindows::Popup;

// May run twice, from abandon_popup and then from WM_DESTROY: the second time the controller is
// empty and nothing is closed.
void release_popup_view(Popup& popup) {
  if (popup.controller) popup.controller->Close();
  popup.view.reset();
  popup.controller.reset();
}

// Removing the entry may drop the last reference and destroy the popup, so the list pointer is
// copied first and the popup is not read afterwards; the comparison uses only its address.
void forget_popup(Popup& popup) {
  PopupList* list = popup.list;
  list->open.remove_if([&popup](const std::shared_ptr<Popup>& held) { return held.get() == &popup; });
}

LRESULT CALLBACK popup_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* popup = reinterpret_cast<Popup*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (popup != nullptr && answer_view_window_message(window, message, lparam, popup->controller.get())) return 0;
  switch (message) {
    // CreateWindowExW passes the Popup in lpCreateParams. Messages that arrive before this one
    // find null user data and get default handling.
    case WM_NCCREATE: {
      const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
      break;
    }
    case WM_DESTROY:
      if (popup != nullptr) {
        // Cleared first, so that messages arriving during or after the release no longer reach a
        // Popup that may be gone.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        release_popup_view(*popup);
        forget_popup(*popup);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The static initialiser runs once and its result is kept: a failed registration is not tried
// again, and later requests then open no window.
bool register_popup_class() {
  static const bool registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = popup_window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = popup_class_name;
    window_class.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    return RegisterClassExW(&window_class) != 0;
  }();
  return registered;
}

HWND create_popup_window(HWND owner, const std::wstring& title, Popup& popup) {
  const SIZE size = outer_size(popup_width, popup_height, GetDpiForWindow(owner));
  return CreateWindowExW(view_window_ex_style, popup_class_name, title.c_str(), view_window_style, CW_USEDEFAULT,
                         CW_USEDEFAULT, size.cx, size.cy, owner, nullptr, GetModuleHandleW(nullptr), &popup);
}

// What the window may show: the blank document the page writes, or a page of
// the application's own; it opens no window of its own.
HRESULT subscribe_popup_events(ICoreWebView2* view, HWND window) {
  EventRegistrationToken token{};
  HRESULT result = with_handler<ICoreWebView2NavigationStartingEventHandler>(
      IID_ICoreWebView2NavigationStartingEventHandler,
      std::function<HRESULT(ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*)>(
          [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            return refuse_foreign_navigation(args);
          }),
      [&](auto* handler) { return view->add_NavigationStarting(handler, &token); });
  if (FAILED(result)) return result;
  result = with_handler<ICoreWebView2NewWindowRequestedEventHandler>(
      IID_ICoreWebView2NewWindowRequestedEventHandler,
      std::function<HRESULT(ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs*)>(
          [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) { return args->put_Handled(TRUE); }),
      [&](auto* handler) { return view->add_NewWindowRequested(handler, &token); });
  if (FAILED(result)) return result;
  // window.close() from the document (or the page): the window goes, after the handler.
  return with_handler<ICoreWebView2WindowCloseRequestedEventHandler>(
      IID_ICoreWebView2WindowCloseRequestedEventHandler,
      std::function<HRESULT(ICoreWebView2*, IUnknown*)>([window](ICoreWebView2*, IUnknown*) {
        post_to_window(window, [window] { DestroyWindow(window); });
        return S_OK;
      }),
      [&](auto* handler) { return view->add_WindowCloseRequested(handler, &token); });
}

// The pending request: answered once, with the new view or with none.
struct PendingRequest {
  Com<ICoreWebView2NewWindowRequestedEventArgs> args;
  Com<ICoreWebView2Deferral> deferral;

  // The request is marked handled in both cases, so WebView2 opens no default window of its own; a
  // null view means that none opens at all. Clearing the deferral is what marks the request as
  // answered and makes a second call do nothing.
  void answer(ICoreWebView2* view) {
    if (!deferral) return;  // already answered
    if (view != nullptr) {
      args->put_NewWindow(view);
    }
    args->put_Handled(TRUE);
    deferral->Complete();
    deferral.reset();
    args.reset();
  }
};

// Answers the request first, so that it no longer waits, then frees the view. The window is
// destroyed by posted work because this can run inside a WebView2 callback; its WM_DESTROY removes
// the pop-up from the list.
void abandon_popup(Popup& popup, PendingRequest& pending, const char* step, HRESULT failure) {
  std::fprintf(stderr, "Fenêtre du document non ouverte (%s, %s)\n", step, hresult_text(failure).c_str());
  pending.answer(nullptr);
  release_popup_view(popup);
  // The handle is copied because the Popup may no longer exist when the posted work runs.
  const HWND window = popup.window;
  post_to_window(window, [window] { DestroyWindow(window); });
}

HRESULT take_popup_controller(const std::weak_ptr<Popup>& held, const std::shared_ptr<PendingRequest>& pending,
                              HRESULT made, ICoreWebView2Controller* controller) {
  // Locking keeps the Popup alive for the whole call, even if its window is destroyed meanwhile.
  const std::shared_ptr<Popup> kept = held.lock();
  if (!kept) {  // closed before its view was ready
    pending->answer(nullptr);
    if (controller != nullptr) controller->Close();
    return S_OK;
  }
  Popup& popup = *kept;
  if (FAILED(made) || controller == nullptr) {
    abandon_popup(popup, *pending, "vue web non créée", FAILED(made) ? made : E_FAIL);
    return S_OK;
  }
  popup.controller.hold(controller);
  HRESULT result = controller->get_CoreWebView2(popup.view.put());
  // Each step runs only if the one before succeeded, so result holds the first failure. The false
  // leaves web messages off: a pop-up has no bridge.
  if (SUCCEEDED(result)) result = apply_view_settings(popup.view.get(), false);
  if (SUCCEEDED(result)) result = subscribe_popup_events(popup.view.get(), popup.window);
  if (FAILED(result)) {
    abandon_popup(popup, *pending, "vue web non préparée", result);
    return S_OK;
  }
  fit_view(popup.window, popup.controller.get());
  controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  // The script must be in place before the view is handed over: the first
  // document runs it.
  result = with_handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
      IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
      std::function<HRESULT(HRESULT, LPCWSTR)>([held, pending](HRESULT installed, LPCWSTR) {
        // The window may have closed, or the view been released, while the script was being
        // installed.
        const std::shared_ptr<Popup> kept = held.lock();
        if (!kept || !kept->view) {
          pending->answer(nullptr);
          return S_OK;
        }
        Popup& popup = *kept;
        if (FAILED(installed)) {
          abandon_popup(popup, *pending, "script non installé", installed);
          return S_OK;
        }
        pending->answer(popup.view.get());
        return S_OK;
      }),
      [&](auto* handler) { return popup.view->AddScriptToExecuteOnDocumentCreated(sever_opener_script, handler); });
  if (FAILED(result)) abandon_popup(popup, *pending, "script non installé", result);
  return S_OK;
}

}  // namespace

PopupWindows::PopupWindows(HWND owner, std::wstring title)
    : owner_(owner), title_(std::move(title)), popups_(std::make_unique<PopupList>()) {}

PopupWindows::~PopupWindows() { close_all(); }

HRESULT PopupWindows::open(ICoreWebView2Environment* environment, ICoreWebView2NewWindowRequestedEventArgs* args) {
  auto pending = std::make_shared<PendingRequest>();
  pending->args.hold(args);
  HRESULT result = args->GetDeferral(pending->deferral.put());
  if (FAILED(result)) return args->put_Handled(TRUE);
  if (environment == nullptr || !register_popup_class()) {
    pending->answer(nullptr);
    return S_OK;
  }
  // This is a copy of the list's shared_ptr, so the Popup outlives the calls below even if its
  // window is destroyed; the controller callback gets only a weak one.
  const auto held = popups_->open.emplace_back(std::make_shared<Popup>());
  Popup& popup = *held;
  // Set before the window exists, because WM_DESTROY goes through it.
  popup.list = popups_.get();
  popup.window = create_popup_window(owner_, title_, popup);
  if (popup.window == nullptr) {
    pending->answer(nullptr);
    popups_->open.pop_back();
    return S_OK;
  }
  ShowWindow(popup.window, SW_SHOWNORMAL);
  result = with_handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
      std::function<HRESULT(HRESULT, ICoreWebView2Controller*)>(
          [weak = std::weak_ptr<Popup>(held), pending](HRESULT made, ICoreWebView2Controller* controller) {
            return take_popup_controller(weak, pending, made, controller);
          }),
      [&](auto* handler) { return environment->CreateCoreWebView2Controller(popup.window, handler); });
  if (FAILED(result)) abandon_popup(popup, *pending, "vue web non demandée", result);
  return S_OK;
}

void PopupWindows::close_all() {
  while (!popups_->open.empty()) {
    // Keeps the Popup alive while WM_DESTROY removes its entry from the list.
    const std::shared_ptr<Popup> popup = popups_->open.front();
    if (IsWindow(popup->window)) {
      DestroyWindow(popup->window);  // releases and forgets it (WM_DESTROY)
    }
    // The entry is still in place when the window was already gone or could not be destroyed;
    // removing it here lets the loop end.
    if (!popups_->open.empty() && popups_->open.front() == popup) {
      release_popup_view(*popup);
      popups_->open.pop_front();
    }
  }
}

}  // namespace vora::host
