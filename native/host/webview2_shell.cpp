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
// install in a message box, and the shell fails to start; any other failure
// to make the web view is told with its step and code.
//
// WebView2's rules are kept: every call on the window's thread; no dialog or
// message box inside one of its event handlers (the work is posted to the
// window and runs once the handler has returned, webview2_com.hpp); a crashed
// renderer reloads the page and a crashed browser process makes the view
// again, the store untouched; every WebView2 object is released before the
// COM apartment ends.

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include "WebView2.h"
#include "host/asset_table.hpp"
#include "host/bridge_frames.hpp"
#include "host/command_thread.hpp"
#include "host/page_headers.hpp"
#include "host/page_origin.hpp"
#include "host/webview2_com.hpp"
#include "host/webview2_download.hpp"
#include "host/webview2_options.hpp"
#include "host/webview2_popup.hpp"
#include "host/webview2_runtime.hpp"
#include "host/webview2_settings.hpp"
#include "host/webview2_view_window.hpp"
#include "host/window_commands_windows.hpp"
#include "host/window_shell.hpp"
#include "store/utf16_text.hpp"

namespace vora::host {

namespace {

using store::utf16_from_utf8;

constexpr int application_icon = 1;  // resource id (vora-location.rc)

// The page's side of the bridge. It runs in the top frame of the
// application's own pages only, and never in a window the page opened; a
// window the page opens loses its link back to the page (`opener`) as soon as
// it exists, so that nothing in it reaches the bridge.
constexpr const wchar_t* bridge_script = LR"js((() => {
  if (window.top !== window || window.opener !== null || location.origin !== 'https://app.vora.invalid') return;
  const webview = window.chrome && window.chrome.webview;
  if (!webview) return;
  const open = window.open.bind(window);
  window.open = (...args) => {
    const opened = open(...args);
    if (opened) {
      try { opened.opener = null; } catch (failure) {}
    }
    return opened;
  };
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

// ---- the host ------------------------------------------------------------------------------------

struct WindowsHost {
  ShellSpec spec;
  ShellHooks hooks;
  WebView2Runtime runtime;
  std::filesystem::path profile;  // WebView2's user data folder
  HWND window = nullptr;
  Com<ICoreWebView2Environment> environment;
  Com<ICoreWebView2Controller> controller;
  Com<ICoreWebView2> view;
  std::unique_ptr<PopupWindows> popups;
  std::unique_ptr<CommandThread> commands;
  std::optional<std::string> failure;  // why the web view could not be made
};

std::wstring window_class_name(const ShellSpec& spec) { return utf16_from_utf8(spec.identifier); }

// Shown when the web view cannot be made at all: the user has no console.
void tell_start_failure(const WindowsHost& host, const std::wstring& text) {
  MessageBoxW(host.window, text.c_str(), utf16_from_utf8(host.spec.title).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// Called from WebView2's completion handlers: the message box (a message loop
// of its own) waits until the handler has returned.
void give_up_on_view(WindowsHost& host, std::string failure, std::wstring told) {
  if (host.failure) return;  // already giving up
  host.failure = std::move(failure);
  post_to_window(host.window, [&host, told = std::move(told)] {
    tell_start_failure(host, told);
    DestroyWindow(host.window);
  });
}

// What the user reads when a step of making the web view failed: the missing
// runtime where the loader found none, else the step and the failure's code
// (to read to whoever helps them).
std::wstring view_failure_message(const WindowsHost& host, std::string_view step, HRESULT failure) {
  if (failure == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return runtime_missing_message(host.spec.title);
  return L"La fenêtre n’a pas pu s’ouvrir (" + utf16_from_utf8(step) + L", code " +
         utf16_from_utf8(hresult_text(failure)) + L").\n\nRelancez " + utf16_from_utf8(host.spec.title) +
         L". Si le problème revient, notez ce code et réinstallez le composant « Microsoft Edge WebView2 Runtime ».";
}

// The step is told to the user as it is written down, unless told_step words it for them.
void give_up_on_step(WindowsHost& host, std::string_view step, HRESULT failure,
                     std::optional<std::string_view> told_step = std::nullopt) {
  give_up_on_view(host, std::string(step) + " (" + hresult_text(failure) + ")",
                  view_failure_message(host, told_step.value_or(step), failure));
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

// The printed summary, the receipt and the full-size image open in a window
// of the application's own, with no bridge (webview2_popup.hpp). Any other
// new window is refused.
HRESULT open_page_window(WindowsHost& host, ICoreWebView2NewWindowRequestedEventArgs* args) {
  LPWSTR uri = nullptr;
  args->get_Uri(&uri);
  const std::string address = taken_text(uri);
  if (is_allowed_navigation(webview2_page_origin, address)) return host.popups->open(host.environment.get(), args);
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
    // The window's own commands show the system's dialogs: on this thread,
    // once this handler has returned.
    post_to_window(host.window, [&host, id, command = std::string(*own)] {
      const std::filesystem::path copies =
          host.hooks.copies_folder ? host.hooks.copies_folder() : std::filesystem::path();
      const ShellCallOutcome outcome = answer_window_command(command, host.window, copies);
      if (host.view) host.view->PostWebMessageAsJson(utf16_from_utf8(bridge_outcome_json(id, outcome)).c_str());
    });
    return S_OK;
  }
  host.commands->run(std::string(call->message), [&host, id](const ShellCallOutcome& outcome, double) {
    if (!host.view) return;  // the window is closing
    host.view->PostWebMessageAsJson(utf16_from_utf8(bridge_outcome_json(id, outcome)).c_str());
  });
  return S_OK;
}

// ---- a failed process ------------------------------------------------------------------------------

void start_web_view(WindowsHost& host);

// Releases the web view and the windows it opened, then the environment.
void release_web_view(WindowsHost& host) {
  if (host.popups) host.popups->close_all();
  if (host.controller) host.controller->Close();
  host.view.reset();
  host.controller.reset();
  host.environment.reset();
}

// A renderer that ended or hangs: the page is loaded again. The browser
// process itself gone: its web views are dead, so the view is made anew.
// Neither touches the store (a command under way finishes on its thread; its
// answer goes to the page as it is then).
HRESULT recover_from_process_failure(WindowsHost& host, ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
  if (FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
  switch (kind) {
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
      std::fprintf(stderr, "Processus WebView2 arrêté : vue web recréée\n");
      post_to_window(host.window, [&host] {
        release_web_view(host);
        start_web_view(host);
      });
      return S_OK;
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
      std::fprintf(stderr, "Affichage de la page arrêté : page rechargée\n");
      post_to_window(host.window, [&host] {
        if (host.view) host.view->Reload();
      });
      return S_OK;
    default:  // a frame's or a helper's process: WebView2 carries on
      std::fprintf(stderr, "Processus auxiliaire de WebView2 arrêté (type %d)\n", static_cast<int>(kind));
      return S_OK;
  }
}

// ---- the web view ----------------------------------------------------------------------------------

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
          [&host](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            return open_page_window(host, args);
          }),
      [&](auto* handler) { return view->add_NewWindowRequested(handler, &token); });
  if (FAILED(result)) return result;
  result = with_handler<ICoreWebView2ProcessFailedEventHandler>(
      IID_ICoreWebView2ProcessFailedEventHandler,
      std::function<HRESULT(ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*)>(
          [&host](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
            return recover_from_process_failure(host, args);
          }),
      [&](auto* handler) { return view->add_ProcessFailed(handler, &token); });
  if (FAILED(result)) return result;
  result = ask_where_downloads_go(view, host.window);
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
          give_up_on_step(host, "script du pont non installé", installed, "pont de commandes non installé");
          return S_OK;
        }
        const std::string entry = std::string(webview2_page_origin) + "/index.html";
        return host.view->Navigate(utf16_from_utf8(entry).c_str());
      }),
      [&](auto* handler) { return view->AddScriptToExecuteOnDocumentCreated(bridge_script, handler); });
}

HRESULT take_controller(WindowsHost& host, HRESULT created, ICoreWebView2Controller* controller) {
  if (FAILED(created) || controller == nullptr) {
    give_up_on_step(host, "vue web non créée", FAILED(created) ? created : E_FAIL);
    return S_OK;
  }
  host.controller.hold(controller);
  HRESULT result = controller->get_CoreWebView2(host.view.put());
  if (SUCCEEDED(result)) result = apply_view_settings(host.view.get(), true);
  if (SUCCEEDED(result)) result = subscribe_view_events(host);
  if (FAILED(result)) {
    give_up_on_step(host, "vue web non préparée", result);
    return S_OK;
  }
  fit_view(host.window, host.controller.get());
  // The window may have had the focus before the view existed: the page gets it now.
  if (GetFocus() == host.window || GetForegroundWindow() == host.window) {
    controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  }
  return S_OK;
}

HRESULT take_environment(WindowsHost& host, HRESULT created, ICoreWebView2Environment* environment) {
  if (FAILED(created) || environment == nullptr) {
    give_up_on_step(host, "environnement WebView2 non créé", FAILED(created) ? created : E_FAIL);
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
// the user's to write): without a folder there that can be written to, the
// window does not open.
std::expected<std::filesystem::path, std::string> web_view_profile_folder(const ShellSpec& spec) {
  PWSTR local = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &local)) || local == nullptr) {
    CoTaskMemFree(local);
    return std::unexpected("dossier local de l’utilisateur introuvable");
  }
  std::filesystem::path folder = std::filesystem::path(local) / utf16_from_utf8(spec.identifier) / L"WebView2";
  CoTaskMemFree(local);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected("dossier du profil WebView2 non créé : " + error.message());
  const std::filesystem::path probe = folder / L"écriture.tmp";
  const bool writable = std::ofstream(probe, std::ios::binary | std::ios::trunc).good();
  std::filesystem::remove(probe, error);
  if (!writable) return std::unexpected("dossier du profil WebView2 en lecture seule");
  return folder;
}

std::wstring profile_failure_message(const ShellSpec& spec, const std::string& failure) {
  return L"La fenêtre ne peut pas s’ouvrir : " + utf16_from_utf8(failure) +
         L".\n\nLe dossier de l’application dans les données locales de l’utilisateur (%LOCALAPPDATA%) doit "
         L"pouvoir être écrit. Vérifiez l’espace libre du disque et les droits de cette session, puis relancez " +
         utf16_from_utf8(spec.title) + L".";
}

void start_web_view(WindowsHost& host) {
  Com<ICoreWebView2EnvironmentOptions> options;
  *options.put() = make_environment_options();
  const HRESULT started = with_handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
      std::function<HRESULT(HRESULT, ICoreWebView2Environment*)>(
          [&host](HRESULT made, ICoreWebView2Environment* environment) {
            return take_environment(host, made, environment);
          }),
      [&](auto* handler) {
        return host.runtime.create_environment(nullptr, host.profile.c_str(), options.get(), handler);
      });
  if (FAILED(started)) {
    give_up_on_step(host, "environnement WebView2 non créé", started);
  }
}

// ---- the window --------------------------------------------------------------------------------------

LRESULT CALLBACK main_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* host = reinterpret_cast<WindowsHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (host != nullptr && answer_view_window_message(window, message, lparam, host->controller.get())) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
      break;
    }
    case WM_GETMINMAXINFO:
      if (host != nullptr) {
        const SIZE minimum = outer_size(host->spec.min_width, host->spec.min_height, GetDpiForWindow(window));
        reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {minimum.cx, minimum.cy};
        return 0;
      }
      break;
    case WM_DESTROY:
      if (host != nullptr) release_web_view(*host);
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
  HWND window = CreateWindowExW(view_window_ex_style, class_name.c_str(), utf16_from_utf8(host.spec.title).c_str(),
                                view_window_style, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr,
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

// The mutex and whether it already existed, read at once: the name's text is
// freed only after the last error has been read.
std::pair<HANDLE, bool> open_instance_mutex(const std::wstring& name) {
  const HANDLE handle = CreateMutexW(nullptr, FALSE, name.c_str());
  const DWORD error = GetLastError();
  return {handle, handle != nullptr && error != ERROR_ALREADY_EXISTS};
}

class InstanceMutex {
 public:
  explicit InstanceMutex(const ShellSpec& spec) {
    const std::wstring name = L"Local\\" + utf16_from_utf8(spec.identifier);
    std::tie(handle_, first_) = open_instance_mutex(name);
  }
  ~InstanceMutex() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  InstanceMutex(const InstanceMutex&) = delete;
  InstanceMutex& operator=(const InstanceMutex&) = delete;
  bool another_instance_runs() const { return handle_ != nullptr && !first_; }

 private:
  HANDLE handle_ = nullptr;
  bool first_ = false;
};

class ComApartment {
 public:
  // Without OLE1's DDE, as ShellExecute asks of the threads that call it.
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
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
  // The apartment outlives every WebView2 object (the host is released first).
  const ComApartment apartment;
  if (!apartment.ready()) return std::unexpected("COM indisponible");
  auto host = std::make_unique<WindowsHost>();
  host->spec = spec;
  host->hooks = hooks;
  auto runtime = find_webview2_runtime();
  if (!runtime) {
    tell_start_failure(*host, runtime_missing_message(spec.title));
    return std::unexpected(runtime.error());
  }
  host->runtime = std::move(*runtime);
  auto profile = web_view_profile_folder(spec);
  if (!profile) {
    tell_start_failure(*host, profile_failure_message(spec, profile.error()));
    return std::unexpected(profile.error());
  }
  host->profile = std::move(*profile);

  const auto window = create_main_window(*host);
  if (!window) return std::unexpected(window.error());
  host->window = *window;
  host->popups = std::make_unique<PopupWindows>(host->window, utf16_from_utf8(spec.title));
  ShowWindow(host->window, SW_SHOWDEFAULT);
  UpdateWindow(host->window);
  // WebView2's processes start while the store is prepared: the environment's
  // answer waits in the queue until the step is done.
  start_web_view(*host);
  if (host->hooks.startup) host->hooks.startup();
  // Made after the start-up step: no command runs before the step is done.
  HWND target = host->window;
  host->commands = std::make_unique<CommandThread>(
      host->hooks.command, [target](std::function<void()> deliver) { post_to_window(target, std::move(deliver)); });
  const int status = run_message_loop();
  host->commands.reset();  // waits for a write under way
  release_web_view(*host);  // already done when the window was destroyed, not when the loop failed
  // The rest of the host goes on return, before the apartment, in its members' order (the windows
  // the page opened before the environment).
  if (host->failure) return std::unexpected(*host->failure);
  return status;
}

}  // namespace vora::host
