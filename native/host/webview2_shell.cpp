// The window shell on Windows: a Win32 window around WebView2.
//
// One main window, one per user session: a per-user named mutex names the
// instance, and a second start brings the open window forward and ends. The
// page is answered from the embedded asset table to WebView2's requests for
// the application's own https host (page_origin.hpp), which never reach the
// network; navigation anywhere else is refused. The page reaches the core
// through window.voraShell.call(name, args), a script installed in its top
// frame that posts "<id>:<message>" texts and reads JSON answers back
// (bridge_frames.hpp); the commands run one after the other on a thread of
// their own (command_thread.hpp), so that the window never waits for the store.
//
// Where WebView2's runtime is missing or too old, the user is told what to
// install in a message box, and the shell fails to start.
//
// COM objects are held by hand (no WRL): Com<T> below releases what it holds,
// Handler<> makes the callback objects WebView2 calls.

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "WebView2.h"
#include "host/asset_table.hpp"
#include "host/bridge_frames.hpp"
#include "host/command_thread.hpp"
#include "host/page_headers.hpp"
#include "host/page_origin.hpp"
#include "host/webview2_runtime.hpp"
#include "host/window_commands_windows.hpp"
#include "host/window_shell.hpp"
#include "store/utf16_text.hpp"

namespace vora::host {

namespace {

using store::utf16_from_utf8;
using store::utf8_from_utf16;

constexpr UINT deliver_outcome_message = WM_APP + 1;  // lParam: a std::function<void()>* to run and free
constexpr int application_icon = 1;                   // resource id (vora-location.rc)
constexpr DWORD window_style = WS_OVERLAPPEDWINDOW;
constexpr DWORD window_ex_style = 0;

#ifdef VORA_DEVELOPER_TOOLS
constexpr BOOL developer_tools = TRUE;
#else
constexpr BOOL developer_tools = FALSE;
#endif

// The page's side of the bridge. It runs in the top frame of the
// application's own pages only, and never in a window the page opened.
constexpr const wchar_t* bridge_script = LR"js((() => {
  if (window.top !== window || window.opener !== null || location.origin !== 'https://app.vora.invalid') return;
  const webview = window.chrome && window.chrome.webview;
  if (!webview) return;
  const text = (failure) => (failure && typeof failure.message === 'string' ? failure.message : String(failure));
  const waiting = new Map();
  let last = 0;
  webview.addEventListener('message', (event) => {
    const data = event.data;
    if (data === null || typeof data !== 'object' || typeof data.id !== 'number') return;
    const settle = waiting.get(data.id);
    if (settle === undefined) return;
    waiting.delete(data.id);
    if ('answer' in data) settle.resolve(data.answer);
    else settle.reject(String(data.failure));
  });
  const call = (name, args) =>
    new Promise((resolve, reject) => {
      const message = JSON.stringify({ name: String(name), args: args === undefined ? {} : args });
      const id = ++last;
      waiting.set(id, { resolve, reject });
      webview.postMessage(`${id}:${message}`);
    }).catch((failure) => Promise.reject(text(failure)));
  Object.defineProperty(window, 'voraShell', {
    value: Object.freeze({ call }), writable: false, enumerable: false, configurable: false,
  });
})();)js";

// ---- COM by hand ----------------------------------------------------------------------------------

template <typename T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() { reset(); }
  T** put() {
    reset();
    return &pointer_;
  }
  void reset() {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = nullptr;
  }
  void hold(T* pointer) {  // takes a reference of its own
    if (pointer != nullptr) pointer->AddRef();
    reset();
    pointer_ = pointer;
  }
  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

// A callback object of one WebView2 handler interface, calling a function.
template <typename Interface, typename... Args>
class Handler final : public Interface {
 public:
  Handler(const IID& iid, std::function<HRESULT(Args...)> function) : iid_(iid), function_(std::move(function)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID asked, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(asked, IID_IUnknown) || IsEqualIID(asked, iid_)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

 private:
  IID iid_;
  std::function<HRESULT(Args...)> function_;
  std::atomic<ULONG> references_{1};
};

// Hands a new handler to `subscribe` and drops this side's reference.
template <typename Interface, typename... Args, typename Subscribe>
HRESULT with_handler(const IID& iid, std::function<HRESULT(Args...)> function, Subscribe subscribe) {
  auto* handler = new Handler<Interface, Args...>(iid, std::move(function));
  const HRESULT result = subscribe(handler);
  handler->Release();
  return result;
}

std::string taken_text(LPWSTR text) {  // a text WebView2 handed over, freed here
  if (text == nullptr) return {};
  std::string utf8 = utf8_from_utf16(text);
  CoTaskMemFree(text);
  return utf8;
}

std::string hresult_text(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return code;
}

// ---- the host ------------------------------------------------------------------------------------

struct WindowsHost {
  ShellSpec spec;
  ShellHooks hooks;
  WebView2Runtime runtime;
  HWND window = nullptr;
  Com<ICoreWebView2Environment> environment;
  Com<ICoreWebView2Controller> controller;
  Com<ICoreWebView2> view;
  std::unique_ptr<CommandThread> commands;
  std::optional<std::string> failure;  // why the web view could not be made
};

std::wstring window_class_name(const ShellSpec& spec) { return utf16_from_utf8(spec.identifier); }

// Logical pixels to the window's pixels, frame included.
SIZE outer_size(int inner_width, int inner_height, UINT dpi) {
  RECT rect{0, 0, MulDiv(inner_width, static_cast<int>(dpi), 96), MulDiv(inner_height, static_cast<int>(dpi), 96)};
  AdjustWindowRectExForDpi(&rect, window_style, FALSE, window_ex_style, dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void fit_view_to_window(WindowsHost& host) {
  if (!host.controller) return;
  RECT bounds;
  GetClientRect(host.window, &bounds);
  host.controller->put_Bounds(bounds);
}

// Shown when the web view cannot be made at all: the user has no console.
void tell_start_failure(const WindowsHost& host, const std::wstring& text) {
  MessageBoxW(host.window, text.c_str(), utf16_from_utf8(host.spec.title).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void give_up_on_view(WindowsHost& host, std::string failure, const std::wstring& told) {
  host.failure = std::move(failure);
  tell_start_failure(host, told);
  DestroyWindow(host.window);
}

// ---- the page, from the embedded asset table -------------------------------------------------------

const wchar_t* reason_phrase(int status) {
  switch (status) {
    case 200: return L"OK";
    case 404: return L"Not Found";
    default: return L"Internal Server Error";
  }
}

HRESULT serve_page_request(WindowsHost& host, ICoreWebView2WebResourceRequestedEventArgs* args) {
  Com<ICoreWebView2WebResourceRequest> request;
  if (FAILED(args->get_Request(request.put()))) return S_OK;
  LPWSTR uri = nullptr;
  request->get_Uri(&uri);
  const std::string address = taken_text(uri);
  const auto path = page_request_path(webview2_page_origin, address);
  const PageAnswer answer = path ? answer_page_path(*path) : PageAnswer{404, "text/plain; charset=utf-8", "Introuvable"};
  Com<IStream> content;
  *content.put() = SHCreateMemStream(reinterpret_cast<const BYTE*>(answer.content.data()),
                                     static_cast<UINT>(answer.content.size()));
  if (!content) return E_OUTOFMEMORY;
  const std::wstring headers = utf16_from_utf8(header_block(page_answer_headers(answer)));
  Com<ICoreWebView2WebResourceResponse> response;
  const HRESULT made = host.environment->CreateWebResourceResponse(content.get(), answer.status,
                                                                   reason_phrase(answer.status), headers.c_str(),
                                                                   response.put());
  if (FAILED(made)) return made;
  return args->put_Response(response.get());
}

// ---- navigation and new windows -------------------------------------------------------------------

HRESULT refuse_foreign_navigation(ICoreWebView2NavigationStartingEventArgs* args) {
  LPWSTR uri = nullptr;
  args->get_Uri(&uri);
  const std::string address = taken_text(uri);
  if (is_allowed_navigation(webview2_page_origin, address)) return S_OK;
  std::fprintf(stderr, "Navigation refusée : %s\n", address.c_str());
  return args->put_Cancel(TRUE);
}

// The printed summary and the receipt open in WebView2's own window, which has
// no bridge (neither the script nor the message handler belong to it) and
// shows the document the page wrote there. Any other new window is refused.
HRESULT refuse_foreign_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
  LPWSTR uri = nullptr;
  args->get_Uri(&uri);
  const std::string address = taken_text(uri);
  if (is_allowed_navigation(webview2_page_origin, address)) return S_OK;
  std::fprintf(stderr, "Fenêtre refusée : %s\n", address.c_str());
  return args->put_Handled(TRUE);  // handled, with no window given: none opens
}

// ---- the command bridge ----------------------------------------------------------------------------

HRESULT answer_bridge_message(WindowsHost& host, ICoreWebView2WebMessageReceivedEventArgs* args) {
  LPWSTR source = nullptr;
  args->get_Source(&source);
  const std::string sender = taken_text(source);
  if (!is_page_uri(webview2_page_origin, sender)) {
    std::fprintf(stderr, "Appel refusé : page étrangère à l’application (%s)\n", sender.c_str());
    return S_OK;
  }
  LPWSTR text = nullptr;
  if (FAILED(args->TryGetWebMessageAsString(&text))) return S_OK;  // not a text: not a call of the bridge
  const std::string frame = taken_text(text);
  const auto call = read_bridge_call(frame);
  if (!call) {
    std::fprintf(stderr, "%s\n", call.error().c_str());
    return S_OK;
  }
  const std::uint64_t id = call->id;
  if (const auto own = window_command_of(call->message)) {
    // The window's own commands show the system's dialogs: on this thread.
    const std::filesystem::path copies = host.hooks.copies_folder ? host.hooks.copies_folder() : std::filesystem::path();
    const ShellCallOutcome outcome = answer_window_command(*own, host.window, copies);
    if (host.view) host.view->PostWebMessageAsJson(utf16_from_utf8(bridge_outcome_json(id, outcome)).c_str());
    return S_OK;
  }
  host.commands->run(std::string(call->message), [&host, id](const ShellCallOutcome& outcome, double) {
    if (!host.view) return;  // the window is closing
    host.view->PostWebMessageAsJson(utf16_from_utf8(bridge_outcome_json(id, outcome)).c_str());
  });
  return S_OK;
}

// Runs on the command thread: the outcome travels to the window's thread as a
// message; once the window is gone it is dropped.
void hand_back_to_window(HWND window, std::function<void()> deliver) {
  auto* posted = new std::function<void()>(std::move(deliver));
  if (!PostMessageW(window, deliver_outcome_message, 0, reinterpret_cast<LPARAM>(posted))) delete posted;
}

// ---- the web view ----------------------------------------------------------------------------------

void set_up_view_settings(ICoreWebView2* view) {
  Com<ICoreWebView2Settings> settings;
  if (FAILED(view->get_Settings(settings.put()))) return;
  settings->put_AreDevToolsEnabled(developer_tools);
  settings->put_IsStatusBarEnabled(FALSE);
  settings->put_IsZoomControlEnabled(FALSE);
  settings->put_AreHostObjectsAllowed(FALSE);
  settings->put_IsWebMessageEnabled(TRUE);
  settings->put_AreDefaultScriptDialogsEnabled(TRUE);
  // Reload, find, print from the keyboard, zoom keys, developer tools' keys.
  Com<ICoreWebView2Settings3> keys;
  if (SUCCEEDED(settings->QueryInterface(IID_ICoreWebView2Settings3, reinterpret_cast<void**>(keys.put())))) {
    keys->put_AreBrowserAcceleratorKeysEnabled(developer_tools);
  }
}

HRESULT subscribe_view_events(WindowsHost& host) {
  ICoreWebView2* view = host.view.get();
  EventRegistrationToken token{};
  HRESULT result = view->AddWebResourceRequestedFilter(
      utf16_from_utf8(std::string(webview2_page_origin) + "/*").c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  if (FAILED(result)) return result;
  result = with_handler<ICoreWebView2WebResourceRequestedEventHandler>(
      IID_ICoreWebView2WebResourceRequestedEventHandler,
      std::function<HRESULT(ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs*)>(
          [&host](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            return serve_page_request(host, args);
          }),
      [&](auto* handler) { return view->add_WebResourceRequested(handler, &token); });
  if (FAILED(result)) return result;
  result = with_handler<ICoreWebView2NavigationStartingEventHandler>(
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
          [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) { return refuse_foreign_window(args); }),
      [&](auto* handler) { return view->add_NewWindowRequested(handler, &token); });
  if (FAILED(result)) return result;
  result = with_handler<ICoreWebView2WebMessageReceivedEventHandler>(
      IID_ICoreWebView2WebMessageReceivedEventHandler,
      std::function<HRESULT(ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*)>(
          [&host](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            return answer_bridge_message(host, args);
          }),
      [&](auto* handler) { return view->add_WebMessageReceived(handler, &token); });
  if (FAILED(result)) return result;
  // The page's first request comes only once the script is installed: the
  // navigation starts when WebView2 says so.
  return with_handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
      IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
      std::function<HRESULT(HRESULT, LPCWSTR)>([&host](HRESULT installed, LPCWSTR) {
        if (FAILED(installed)) {
          give_up_on_view(host, "script du pont non installé (" + hresult_text(installed) + ")",
                          L"La fenêtre n’a pas pu s’ouvrir (pont de commandes non installé).");
          return S_OK;
        }
        const std::string entry = std::string(webview2_page_origin) + "/index.html";
        return host.view->Navigate(utf16_from_utf8(entry).c_str());
      }),
      [&](auto* handler) { return view->AddScriptToExecuteOnDocumentCreated(bridge_script, handler); });
}

HRESULT take_controller(WindowsHost& host, HRESULT created, ICoreWebView2Controller* controller) {
  if (FAILED(created) || controller == nullptr) {
    give_up_on_view(host, "vue web non créée (" + hresult_text(created) + ")",
                    runtime_missing_message(host.spec.title));
    return S_OK;
  }
  host.controller.hold(controller);
  if (FAILED(controller->get_CoreWebView2(host.view.put()))) return E_FAIL;
  set_up_view_settings(host.view.get());
  fit_view_to_window(host);
  const HRESULT subscribed = subscribe_view_events(host);
  if (FAILED(subscribed)) {
    give_up_on_view(host, "vue web non préparée (" + hresult_text(subscribed) + ")",
                    L"La fenêtre n’a pas pu s’ouvrir (vue web non préparée).");
  }
  return S_OK;
}

HRESULT take_environment(WindowsHost& host, HRESULT created, ICoreWebView2Environment* environment) {
  if (FAILED(created) || environment == nullptr) {
    give_up_on_view(host, "environnement WebView2 non créé (" + hresult_text(created) + ")",
                    runtime_missing_message(host.spec.title));
    return S_OK;
  }
  host.environment.hold(environment);
  return with_handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
      std::function<HRESULT(HRESULT, ICoreWebView2Controller*)>(
          [&host](HRESULT made, ICoreWebView2Controller* controller) { return take_controller(host, made, controller); }),
      [&](auto* handler) { return environment->CreateCoreWebView2Controller(host.window, handler); });
}

// WebView2 keeps its profile (local storage, caches) in the user's local
// application-data folder, never beside the executable (Program Files is not
// the user's to write).
std::optional<std::filesystem::path> web_view_profile_folder(const ShellSpec& spec) {
  PWSTR local = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &local)) || local == nullptr) {
    CoTaskMemFree(local);
    return std::nullopt;
  }
  std::filesystem::path folder = std::filesystem::path(local) / utf16_from_utf8(spec.identifier) / L"WebView2";
  CoTaskMemFree(local);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::nullopt;
  return folder;
}

void start_web_view(WindowsHost& host) {
  const auto profile = web_view_profile_folder(host.spec);
  const HRESULT started = with_handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
      std::function<HRESULT(HRESULT, ICoreWebView2Environment*)>(
          [&host](HRESULT made, ICoreWebView2Environment* environment) {
            return take_environment(host, made, environment);
          }),
      [&](auto* handler) {
        return host.runtime.create_environment(nullptr, profile ? profile->c_str() : nullptr, nullptr, handler);
      });
  if (FAILED(started)) {
    give_up_on_view(host, "environnement WebView2 non créé (" + hresult_text(started) + ")",
                    runtime_missing_message(host.spec.title));
  }
}

// ---- the window --------------------------------------------------------------------------------------

LRESULT CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* host = reinterpret_cast<WindowsHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
      break;
    }
    case WM_SIZE:
      if (host != nullptr) fit_view_to_window(*host);
      return 0;
    case WM_MOVE:
      if (host != nullptr && host->controller) host->controller->NotifyParentWindowPositionChanged();
      return 0;
    case WM_SETFOCUS:
      if (host != nullptr && host->controller) {
        host->controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
      }
      return 0;
    case WM_GETMINMAXINFO:
      if (host != nullptr) {
        const SIZE minimum = outer_size(host->spec.min_width, host->spec.min_height, GetDpiForWindow(window));
        reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {minimum.cx, minimum.cy};
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case deliver_outcome_message: {
      const std::unique_ptr<std::function<void()>> deliver(reinterpret_cast<std::function<void()>*>(lparam));
      (*deliver)();
      return 0;
    }
    case WM_DESTROY:
      if (host != nullptr) {
        if (host->controller) host->controller->Close();
        host->view.reset();
        host->controller.reset();
      }
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

std::expected<HWND, std::string> create_main_window(WindowsHost& host) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const std::wstring class_name = window_class_name(host.spec);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = main_window_procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = class_name.c_str();
  window_class.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(application_icon), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(application_icon), IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  if (RegisterClassExW(&window_class) == 0) return std::unexpected("classe de fenêtre refusée");
  const SIZE size = outer_size(host.spec.width, host.spec.height, GetDpiForSystem());
  HWND window = CreateWindowExW(window_ex_style, class_name.c_str(), utf16_from_utf8(host.spec.title).c_str(),
                                window_style, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr,
                                instance, &host);
  if (window == nullptr) return std::unexpected("fenêtre principale non créée");
  // Created on the primary monitor's scale; the monitor it landed on may have another.
  const UINT dpi = GetDpiForWindow(window);
  if (dpi != GetDpiForSystem()) {
    const SIZE scaled = outer_size(host.spec.width, host.spec.height, dpi);
    SetWindowPos(window, nullptr, 0, 0, scaled.cx, scaled.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return window;
}

// A later start in the same session: the open window is restored, shown and
// given the focus (the user has just started the program, so it may).
void bring_main_window_forward(const ShellSpec& spec) {
  HWND window = FindWindowW(window_class_name(spec).c_str(), nullptr);
  if (window == nullptr) return;  // still being made by the first instance
  ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window);
}

class InstanceMutex {
 public:
  explicit InstanceMutex(const ShellSpec& spec)
      : handle_(CreateMutexW(nullptr, FALSE, (L"Local\\" + utf16_from_utf8(spec.identifier)).c_str())),
        first_(handle_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS) {}
  ~InstanceMutex() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  InstanceMutex(const InstanceMutex&) = delete;
  InstanceMutex& operator=(const InstanceMutex&) = delete;
  bool another_instance_runs() const { return handle_ != nullptr && !first_; }

 private:
  HANDLE handle_;
  bool first_;
};

class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool ready() const { return SUCCEEDED(result_); }

 private:
  HRESULT result_;
};

int run_message_loop() {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace

// The flags of the test and benchmark scripts (automation, measure) belong to
// the Linux shell: here they change nothing.
std::expected<int, std::string> run_window_shell(const ShellSpec& spec, const ShellOptions&, const ShellHooks& hooks) {
  const InstanceMutex instance(spec);
  if (instance.another_instance_runs()) {
    bring_main_window_forward(spec);
    return 0;
  }
  auto host = std::make_unique<WindowsHost>();
  host->spec = spec;
  host->hooks = hooks;
  auto runtime = find_webview2_runtime();
  if (!runtime) {
    tell_start_failure(*host, runtime_missing_message(spec.title));
    return std::unexpected(runtime.error());
  }
  host->runtime = std::move(*runtime);
  const ComApartment apartment;
  if (!apartment.ready()) return std::unexpected("COM indisponible");

  const auto window = create_main_window(*host);
  if (!window) return std::unexpected(window.error());
  host->window = *window;
  ShowWindow(host->window, SW_SHOWDEFAULT);
  UpdateWindow(host->window);
  if (host->hooks.startup) host->hooks.startup();
  // Made after the start-up step: no command runs before the step is done.
  HWND target = host->window;
  host->commands = std::make_unique<CommandThread>(
      host->hooks.command, [target](std::function<void()> deliver) { hand_back_to_window(target, std::move(deliver)); });
  start_web_view(*host);
  const int status = run_message_loop();
  host->commands.reset();  // waits for a write under way
  if (host->failure) return std::unexpected(*host->failure);
  return status;
}

}  // namespace vora::host
