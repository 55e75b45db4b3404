// A stand-in for WebView2's loader and its objects, for the tests only: built
// as WebView2Loader.dll and put beside vora-location.exe under Wine, where no
// WebView2 runtime exists. It answers the host's calls as Microsoft's WebView2
// documentation describes them, plays the page's part (asks for the page and
// every asset it names, calls the bridge, opens a printed document, hands over
// a download, loses its renderer and then its browser process), and enforces
// WebView2's rules:
//   - every call on the window's thread;
//   - no message loop run while one of WebView2's handlers is on the stack
//     (a dialog or message box inside an event or completion handler);
//   - no call on a controller or its view once it is closed;
//   - every WebView2 object released before the COM apartment ends;
//   - a call the stand-in does not support is a failure too (stubs.hpp).
// What happens is written, one fact a line, to the file VORA_STANDIN_LOG
// names; a broken rule is a line starting with "VIOLATION". The test
// (webview2_standin_test.py) reads it.
//
// VORA_STANDIN_MODE=environment-fails: the environment's creation fails with
// E_FAIL, to see how the host tells it.

#include <windows.h>
// After windows.h.
#include <objidl.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "stubs.hpp"

namespace standin {

namespace {

// ---- the record ----------------------------------------------------------------------------------

std::string utf8(const std::wstring& text) {
  // WideCharToMultiByte treats a length of zero as an error, so empty text is answered before the
  // call.
  if (text.empty()) return {};
  // The first call measures and the second fills. The length is passed explicitly, so no
  // terminator is counted: a single "é" is one wide character and gives a size of 2.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                       nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring wide(const std::string& text) {
  // MultiByteToWideChar refuses a zero length too.
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::wstring environment_variable(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  // On success the length excludes the terminator. When the buffer is too small, the call returns
  // the size needed, which is 1024 or more. A value of up to 1023 characters is therefore returned
  // whole, and a longer one counts as unset, never as a cut-off text.
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

void note(const std::string& line) {
  // Read once, at the first line recorded. Without the variable, note does nothing and the
  // scenario runs unrecorded.
  static const std::wstring path = environment_variable(L"VORA_STANDIN_LOG");
  if (path.empty()) return;
  // Opened and closed again for each line, so what was recorded before a crash is already in the
  // file. FILE_APPEND_DATA puts each write at the end, and the sharing flags let the test read
  // while the program runs.
  const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

void violation(const std::string& what) { note("VIOLATION " + what); }

// COM's convention for text given to a caller: the block comes from CoTaskMemAlloc and the caller
// frees it with CoTaskMemFree. A failed allocation leaves the caller a null pointer.
void hand_over_text(LPWSTR* out, const std::wstring& text) {
  *out = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  // One more than the size, so that the terminator is copied as well.
  if (*out != nullptr) std::copy(text.c_str(), text.c_str() + text.size() + 1, *out);
}

// ---- the rules -----------------------------------------------------------------------------------

DWORD window_thread = 0;
std::vector<std::string> handlers_on_stack;  // names of the handlers being invoked
// Raised and lowered by Tracked. The last CoUninitialize expects zero once the scenario has
// dropped its own references.
std::atomic<long> live_objects{0};
// Set when the host's last CoUninitialize is recognised. DllMain reads it at process exit to tell
// whether that moment ever came.
bool uninitialize_seen = false;

// Zero means that no environment has been asked for yet, so there is no thread to compare with. A
// call from another thread is recorded but not stopped: the method goes on as usual.
void on_window_thread(const char* method) {
  if (window_thread != 0 && GetCurrentThreadId() != window_thread) {
    violation(std::string("appel hors du fil de la fenêtre : ") + method);
  }
}

// Invokes a handler of the host's, as WebView2 does: from the window's message loop.
template <typename Call>
void invoke_handler(const std::string& name, Call call) {
  // The name stays on the stack exactly as long as the host's code runs. message_taken reads it to
  // recognise a message loop started inside a handler, so handlers must be called through here to
  // be watched.
  handlers_on_stack.push_back(name);
  const HRESULT result = call();
  handlers_on_stack.pop_back();
  // A failure returned by the host is recorded as a fact, not as a violation: the test decides
  // what it means.
  if (FAILED(result)) note("gestionnaire " + name + " : échec rendu");
}

// Windows calls this WH_GETMESSAGE hook when GetMessage or PeekMessage is about to return a
// message. A message taken off the queue while a handler is on the stack proves that a loop is
// running inside that handler. PeekMessage without removal does not count, hence the PM_REMOVE
// test.
LRESULT CALLBACK message_taken(int code, WPARAM wparam, LPARAM lparam) {
  if (code >= 0 && wparam == PM_REMOVE && !handlers_on_stack.empty()) {
    // A modal dialog takes many messages. Each handler name is reported once, so that one dialog
    // does not fill the record with the same line.
    static std::set<std::string> told;
    if (told.insert(handlers_on_stack.back()).second) {
      violation("boucle de messages imbriquée dans le gestionnaire " + handlers_on_stack.back());
    }
  }
  // Passed on in every case: hooks share a chain, and a negative code must go straight to the next
  // one.
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// ---- work for later, on the window's thread --------------------------------------------------------

constexpr UINT run_work_message = WM_APP + 7;
// A message-only window made by start_watching on the host's window thread. Messages posted to it
// are dispatched by whatever loop runs on that thread, a dialog's own loop included, which is how
// dialogs get answered while they are open.
HWND work_window = nullptr;

LRESULT CALLBACK work_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == run_work_message) {
    // Takes back the function that later allocated. It is freed after the call, and the references
    // it captured are released then, not before the work is done.
    const std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(lparam));
    (*work)();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void later(std::function<void()> work) {
  auto* posted = new std::function<void()>(std::move(work));
  // Once posted, the function belongs to work_window_procedure. When the post is refused nobody
  // will receive it, so it is deleted here and the work is dropped.
  if (!PostMessageW(work_window, run_work_message, 0, reinterpret_cast<LPARAM>(posted))) delete posted;
}

// ---- objects -------------------------------------------------------------------------------------

// Every object of the stand-in alive, by its type's name when one is left at the end.
class Tracked {
 public:
  // The count and the set change together: the count decides whether something is left, the set
  // gives the names for the report.
  Tracked() {
    ++live_objects;
    alive().insert(this);
  }
  // Objects are known by their address, so a copy would be a second object that the set had not
  // recorded.
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() {
    --live_objects;
    alive().erase(this);
  }
  static std::set<Tracked*>& alive() {
    // Allocated and left in place on purpose, so that an object released late, while the process
    // is ending, can still take itself out of the set.
    static auto* set = new std::set<Tracked*>();
    return *set;
  }
  static std::string left() {
    std::string names;
    // typeid on a dereferenced object with virtual functions gives the most derived class, so the
    // report can tell a Settings from a View.
    for (Tracked* object : alive()) names += std::string(" ") + typeid(*object).name();
    return names;
  }
};

template <typename Stub>
class Object : public Stub, public Tracked {
 public:
  Object() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID asked, void** object) override {
    if (object == nullptr) return E_POINTER;
    // One pointer serves each accepted identifier, because the numbered WebView2 interfaces derive
    // from one another in a single line: a pointer to the newest is also valid as the older ones.
    if (IsEqualIID(asked, IID_IUnknown) || answers(asked)) {
      *object = static_cast<Stub*>(this);
      // The pointer handed out carries a reference of its own, which the caller releases.
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The value of the decrement itself is tested and returned. Reading references_ again would
    // touch an object that may already have been deleted.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual bool answers(REFIID asked) const = 0;

 private:
  std::atomic<ULONG> references_{1};
};

// A reference held by the stand-in.
template <typename T>
class Ref {
 public:
  Ref() = default;
  // With add, the Ref shares the object and takes a reference of its own. Without it, the Ref
  // takes over one that already exists, as adopt does.
  explicit Ref(T* pointer, bool add = true) : pointer_(pointer) {
    if (pointer_ != nullptr && add) pointer_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.pointer_) {}
  Ref& operator=(const Ref& other) {
    // The new object gains its reference before the old one is released. In a self-assignment the
    // order matters: releasing first could delete the object about to be kept.
    if (other.pointer_ != nullptr) other.pointer_->AddRef();
    reset();
    pointer_ = other.pointer_;
    return *this;
  }
  ~Ref() { reset(); }
  void reset() {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = nullptr;
  }
  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  T& operator*() const { return *pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

// For objects fresh from new, whose count is already one. With a plain Ref the count would rise to
// two and fall back to one, so the object would outlive its last Ref and be reported as still held
// at the end.
template <typename T>
Ref<T> adopt(T* fresh) {
  return Ref<T>(fresh, false);
}

// ---- settings --------------------------------------------------------------------------------------

class Settings final : public Object<ICoreWebView2Settings6Stub> {
 public:
  // What the host has not changed stays TRUE, so a 0 in described shows a setting the host turned
  // off. The map is sorted by name, which gives the record a fixed order.
  std::map<std::string, BOOL> values = {
      {"AreDevToolsEnabled", TRUE},         {"IsStatusBarEnabled", TRUE},      {"IsZoomControlEnabled", TRUE},
      {"AreHostObjectsAllowed", TRUE},      {"IsWebMessageEnabled", TRUE},     {"AreDefaultScriptDialogsEnabled", TRUE},
      {"AreBrowserAcceleratorKeysEnabled", TRUE}, {"IsPinchZoomEnabled", TRUE}, {"IsSwipeNavigationEnabled", TRUE},
      {"AreDefaultContextMenusEnabled", TRUE}, {"IsScriptEnabled", TRUE},       {"IsBuiltInErrorPageEnabled", TRUE}};

// The method's name and the map's key come from the same token. A setting added below needs its
// entry in values too, as operator[] would otherwise create it as FALSE.
#define STANDIN_SETTING(name)                                       \
  HRESULT STDMETHODCALLTYPE get_##name(BOOL* value) override {      \
    on_window_thread("Settings::get_" #name);                       \
    if (value == nullptr) return E_POINTER;                         \
    *value = values[#name];                                         \
    return S_OK;                                                    \
  }                                                                 \
  HRESULT STDMETHODCALLTYPE put_##name(BOOL value) override {       \
    on_window_thread("Settings::put_" #name);                       \
    values[#name] = value;                                          \
    return S_OK;                                                    \
  }
  STANDIN_SETTING(AreDevToolsEnabled)
  STANDIN_SETTING(IsStatusBarEnabled)
  STANDIN_SETTING(IsZoomControlEnabled)
  STANDIN_SETTING(AreHostObjectsAllowed)
  STANDIN_SETTING(IsWebMessageEnabled)
  STANDIN_SETTING(AreDefaultScriptDialogsEnabled)
  STANDIN_SETTING(AreBrowserAcceleratorKeysEnabled)
  STANDIN_SETTING(IsPinchZoomEnabled)
  STANDIN_SETTING(IsSwipeNavigationEnabled)
  STANDIN_SETTING(AreDefaultContextMenusEnabled)
  STANDIN_SETTING(IsScriptEnabled)
  STANDIN_SETTING(IsBuiltInErrorPageEnabled)
#undef STANDIN_SETTING

  std::string described() {
    // Gives text such as " AreDevToolsEnabled=0 IsScriptEnabled=1". The leading space lets callers
    // append it straight after a colon.
    std::string text;
    for (const auto& [name, value] : values) text += " " + name + "=" + (value ? "1" : "0");
    return text;
  }

 protected:
  bool answers(REFIID asked) const override {
    return IsEqualIID(asked, IID_ICoreWebView2Settings) || IsEqualIID(asked, IID_ICoreWebView2Settings2) ||
           IsEqualIID(asked, IID_ICoreWebView2Settings3) || IsEqualIID(asked, IID_ICoreWebView2Settings4) ||
           IsEqualIID(asked, IID_ICoreWebView2Settings5) || IsEqualIID(asked, IID_ICoreWebView2Settings6);
  }
};

// ---- deferrals ---------------------------------------------------------------------------------------

class Deferral final : public Object<ICoreWebView2DeferralStub> {
 public:
  // Stands for a promise by the host to finish an event later. The function given here is the rest
  // of the scenario's step, and it runs once Complete has been called.
  explicit Deferral(std::function<void()> completed) : completed_(std::move(completed)) {}
  HRESULT STDMETHODCALLTYPE Complete() override {
    on_window_thread("Deferral::Complete");
    // An empty function marks a deferral already completed. A second GetDeferral on the same
    // arguments also yields an empty one, so completing that one is reported as a repeat.
    if (!completed_) {
      violation("report (deferral) terminé deux fois");
      return E_FAIL;
    }
    // Moved out and then cleared explicitly, because a moved-from std::function is not guaranteed
    // to be empty and the test above relies on emptiness.
    auto completed = std::move(completed_);
    completed_ = nullptr;
    later(std::move(completed));  // WebView2 goes on once the host's call has returned
    return S_OK;
  }

 protected:
  bool answers(REFIID asked) const override { return IsEqualIID(asked, IID_ICoreWebView2Deferral); }

 private:
  std::function<void()> completed_;
};

// ---- web resources -------------------------------------------------------------------------------------

class Request final : public Object<ICoreWebView2WebResourceRequestStub> {
 public:
  explicit Request(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    on_window_thread("Request::get_Uri");
    hand_over_text(uri, uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override {
    hand_over_text(method, L"GET");
    return S_OK;
  }

 protected:
  bool answers(REFIID asked) const override { return IsEqualIID(asked, IID_ICoreWebView2WebResourceRequest); }

 private:
  std::wstring uri_;
};

class Response final : public Object<ICoreWebView2WebResourceResponseStub> {
 public:
  // The content member takes its own reference on the stream, so the host may release its pointer
  // as soon as the response is made. The headers stay one block of lines, which header_value
  // searches.
  Response(IStream* content, int status, std::wstring headers)
      : content(content), status(status), headers(std::move(headers)) {}
  HRESULT STDMETHODCALLTYPE get_StatusCode(int* code) override {
    *code = status;
    return S_OK;
  }
  Ref<IStream> content;
  int status;
  std::wstring headers;

 protected:
  bool answers(REFIID asked) const override { return IsEqualIID(asked, IID_ICoreWebView2WebResourceResponse); }
};

// The arguments of one asset request. No deferral is offered: fetch reads response_ as soon as the
// handlers have returned, so the host must put its response before then.
class ResourceRequested final : public Object<ICoreWebView2WebResourceRequestedEventArgsStub> {
 public:
  explicit ResourceRequested(std::wstring uri) : request_(adopt(new Request(std::move(uri)))) {}
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
    on_window_thread("ResourceRequested::get_Request");
    // The out pointer gets a reference of its own; request_ keeps the other until the arguments
    // go.
    request_->AddRef();
    *request = request_.get();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** response) override {
    *response = response_.get();
    // Null until a response has been put, and then there is nothing to add a reference to.
    if (*response != nullptr) (*response)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override {
    on_window_thread("ResourceRequested::put_Response");
    // Keeps the response alive after the host releases it. A later put replaces and releases the
    // earlier one.
    response_ = Ref<ICoreWebView2WebResourceResponse>(response);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override {
    *context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
    return S_OK;
  }
  Ref<ICoreWebView2WebResourceResponse> response_;

 protected:
  bool answers(REFIID asked) const override {
    return IsEqualIID(asked, IID_ICoreWebView2WebResourceRequestedEventArgs);
  }

 private:
  Ref<Request> request_;
};

// ---- event arguments -------------------------------------------------------------------------------------

class NavigationStarting final : public Object<ICoreWebView2NavigationStartingEventArgsStub> {
 public:
  explicit NavigationStarting(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    on_window_thread("NavigationStarting::get_Uri");
    hand_over_text(uri, uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override {
    *cancel = cancel_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
    on_window_thread("NavigationStarting::put_Cancel");
    cancel_ = cancel;
    return S_OK;
  }
  // Read by load_page once the NavigationStarting handlers have run. Left FALSE, the page loads.
  BOOL cancel_ = FALSE;

 protected:
  bool answers(REFIID asked) const override { return IsEqualIID(asked, IID_ICoreWebView2NavigationStartingEventArgs); }

 private:
  std::wstring uri_;
};

class WebMessage final : public Object<ICoreWebView2WebMessageReceivedEventArgsStub> {
 public:
  // The text is the frame built by call_bridge: the call's number, a colon, then the JSON message.
  WebMessage(std::wstring source, std::wstring text) : source_(std::move(source)), text_(std::move(text)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override {
    on_window_thread("WebMessage::get_Source");
    hand_over_text(source, source_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) override {
    on_window_thread("WebMessage::TryGetWebMessageAsString");
    hand_over_text(text, text_);
    return S_OK;
  }

 protected:
  bool answers(REFIID asked) const override { return IsEqualIID(asked, IID_ICoreWebView2WebMessageReceivedEventArgs); }

 private:
  std::wstring source_;
  std::wstring text_;
};

class ProcessFailed final : public Object<ICoreWebView2ProcessFailedEventArgsStub> {
 public:
  explicit ProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) override {
    on_window_thread("ProcessFailed::get_ProcessFailedKind");
    *kind = kind_;
    return S_OK;
  }

 protected:
  bool answers(REFIID asked) const override { return IsEqualIID(asked, IID_ICoreWebView2ProcessFailedEventArgs); }

 private:
  COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
};

class View;

// Carries the host's answer to a pop-up: a view to show it in, or handled without a view to refuse
// it, at once or after a deferral. open_printed_document makes it and reads the outcome.
class NewWindowRequested final : public Object<ICoreWebView2NewWindowRequestedEventArgsStub> {
 public:
  explicit NewWindowRequested(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    on_window_thread("NewWindowRequested::get_Uri");
    hand_over_text(uri, uri_);
    return S_OK;
  }
  // Defined after View, because it reads the scripts and settings of the view it is given.
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* view) override;
  HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2** view) override {
    *view = new_window_.get();
    if (*view != nullptr) (*view)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    on_window_thread("NewWindowRequested::put_Handled");
    handled_ = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
    *handled = handled_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* initiated) override {
    *initiated = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override {
    on_window_thread("NewWindowRequested::GetDeferral");
    // Tells the code that raised the event not to conclude when the handler returns: the
    // deferral's Complete does it instead.
    deferred_ = true;
    *deferral = new Deferral(std::move(on_completed));  // the args no longer hold themselves
    on_completed = nullptr;
    return S_OK;
  }
  // Holds a reference to these very arguments, which keeps them alive for a deferral. That is a
  // cycle, so it must be broken: GetDeferral moves the function out, and the code that raised the
  // event clears it after the handlers.
  std::function<void()> on_completed;
  Ref<ICoreWebView2> new_window_;
  BOOL handled_ = FALSE;
  bool deferred_ = false;

 protected:
  bool answers(REFIID asked) const override { return IsEqualIID(asked, IID_ICoreWebView2NewWindowRequestedEventArgs); }

 private:
  std::wstring uri_;
};

class DownloadStarting final : public Object<ICoreWebView2DownloadStartingEventArgsStub> {
 public:
  explicit DownloadStarting(std::wstring path) : path_(std::move(path)) {}
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* path) override {
    on_window_thread("DownloadStarting::get_ResultFilePath");
    hand_over_text(path, path_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR path) override {
    on_window_thread("DownloadStarting::put_ResultFilePath");
    // A null path is stored as an empty one, as std::wstring cannot be assigned from null.
    path_ = path != nullptr ? path : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override {
    *cancel = cancel_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
    on_window_thread("DownloadStarting::put_Cancel");
    cancel_ = cancel;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
    *handled = handled_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    on_window_thread("DownloadStarting::put_Handled");
    handled_ = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override {
    on_window_thread("DownloadStarting::GetDeferral");
    // As for a pop-up, download then leaves the conclusion to Complete, so the host can return
    // from the handler and show its dialog afterwards.
    deferred_ = true;
    *deferral = new Deferral(std::move(on_completed));  // the args no longer hold themselves
    on_completed = nullptr;
    return S_OK;
  }
  std::function<void()> on_completed;
  // Starts as the suggested path in the downloads folder. The host replaces it with the person's
  // choice, and the file is written to whatever it holds at the end.
  std::wstring path_;
  BOOL cancel_ = FALSE;
  BOOL handled_ = FALSE;
  bool deferred_ = false;

 protected:
  bool answers(REFIID asked) const override { return IsEqualIID(asked, IID_ICoreWebView2DownloadStartingEventArgs); }
};

// ---- the page's part ------------------------------------------------------------------------------

struct Scenario;
// Declared ahead of the struct because retry_later, inside it, uses a timer callback that cannot
// capture and reaches the scenario through this function.
Scenario& scenario();

// ---- the view ---------------------------------------------------------------------------------------

template <typename Handler>
struct Subscribers {
  // Ordered by token, and tokens only grow, so handlers are called in the order they subscribed.
  std::map<INT64, Ref<Handler>> held;
  INT64 add(Handler* handler) {
    // One counter for each handler type, shared by the views. Two views therefore do not give the
    // same token for the same event, and a token taken to the wrong view removes nothing.
    static INT64 last = 0;
    held.emplace(++last, Ref<Handler>(handler));
    return last;
  }
  void remove(INT64 token) { held.erase(token); }
  // A copy holding its own references. A handler may unsubscribe or close its view while being
  // called, which changes held; the loop over the copy stays valid and the handlers in it stay
  // alive.
  std::vector<Ref<Handler>> now() const {
    std::vector<Ref<Handler>> copy;
    for (const auto& [token, handler] : held) copy.push_back(handler);
    return copy;
  }
};

class View final : public Object<ICoreWebView2_4Stub> {
 public:
  explicit View(bool main) : main(main), settings(adopt(new Settings())) {}
  // False for a pop-up's view. Controller::Close uses it to know that the scenario was waiting for
  // this window to go.
  const bool main;
  bool closed = false;
  Ref<Settings> settings;
  std::vector<std::wstring> filters;
  // Kept as text and not run. load_page and put_NewWindow search them to see what the host
  // registered, and when.
  std::vector<std::wstring> scripts;
  std::wstring source;
  std::vector<std::string> answers_posted;
  Subscribers<ICoreWebView2WebResourceRequestedEventHandler> resource_requested;
  Subscribers<ICoreWebView2NavigationStartingEventHandler> navigation_starting;
  Subscribers<ICoreWebView2NewWindowRequestedEventHandler> new_window_requested;
  Subscribers<ICoreWebView2WebMessageReceivedEventHandler> web_message_received;
  Subscribers<ICoreWebView2ProcessFailedEventHandler> process_failed;
  Subscribers<ICoreWebView2DownloadStartingEventHandler> download_starting;
  Subscribers<ICoreWebView2WindowCloseRequestedEventHandler> window_close_requested;

  // Called first by methods that need an open view. A use after Close is recorded and gives false,
  // which the callers turn into E_FAIL. A call from the wrong thread is recorded too, but does not
  // by itself make the view unusable.
  bool usable(const char* method) {
    on_window_thread(method);
    if (closed) violation(std::string("vue utilisée après Close : ") + method);
    return !closed;
  }
  // Close: the handlers are released, as WebView2 does.
  void close() {
    // Set before the handlers are released: releasing them may run the host's code, and a call it
    // made on the view from there would already count as one after Close.
    closed = true;
    // A host's handler may itself hold references to the view or its controller. Dropping the
    // handlers here undoes such cycles, which would otherwise keep objects alive until
    // CoUninitialize.
    resource_requested.held.clear();
    navigation_starting.held.clear();
    new_window_requested.held.clear();
    web_message_received.held.clear();
    process_failed.held.clear();
    download_starting.held.clear();
    window_close_requested.held.clear();
  }

  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** out) override {
    if (!usable("View::get_Settings")) return E_FAIL;
    // Gives the same object each time, with a reference for the host, so settings changed through
    // any pointer show in described.
    settings->AddRef();
    *out = settings.get();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override {
    if (!usable("View::get_Source")) return E_FAIL;
    hand_over_text(uri, source);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) override {
    if (!usable("View::AddWebResourceRequestedFilter")) return E_FAIL;
    filters.emplace_back(uri);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override {
    if (!usable("View::AddScriptToExecuteOnDocumentCreated")) return E_FAIL;
    // Recorded during the call, not at the completion, so a script counts as registered from the
    // moment the host asked for it.
    scripts.emplace_back(script);
    // Keeps the host's handler alive until the posted completion runs. A null handler is accepted:
    // no completion is reported then.
    Ref<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler> held(handler);
    later([held] {
      if (held) invoke_handler("AddScriptToExecuteOnDocumentCreatedCompleted", [&] { return held->Invoke(S_OK, L"1"); });
    });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE Reload() override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override;

// Makes the add and remove methods of one event. Subscribing needs an open view; removing checks
// just the thread, so a host that unsubscribes after Close breaks no rule and finds an empty list.
#define STANDIN_EVENT(event, list, Handler)                                                           \
  HRESULT STDMETHODCALLTYPE add_##event(Handler* handler, EventRegistrationToken* token) override {   \
    if (!usable("View::add_" #event)) return E_FAIL;                                                  \
    token->value = list.add(handler);                                                                 \
    return S_OK;                                                                                      \
  }                                                                                                   \
  HRESULT STDMETHODCALLTYPE remove_##event(EventRegistrationToken token) override {                   \
    on_window_thread("View::remove_" #event);                                                         \
    list.remove(token.value);                                                                         \
    return S_OK;                                                                                      \
  }
  STANDIN_EVENT(WebResourceRequested, resource_requested, ICoreWebView2WebResourceRequestedEventHandler)
  STANDIN_EVENT(NavigationStarting, navigation_starting, ICoreWebView2NavigationStartingEventHandler)
  STANDIN_EVENT(NewWindowRequested, new_window_requested, ICoreWebView2NewWindowRequestedEventHandler)
  STANDIN_EVENT(WebMessageReceived, web_message_received, ICoreWebView2WebMessageReceivedEventHandler)
  STANDIN_EVENT(ProcessFailed, process_failed, ICoreWebView2ProcessFailedEventHandler)
  STANDIN_EVENT(DownloadStarting, download_starting, ICoreWebView2DownloadStartingEventHandler)
  STANDIN_EVENT(WindowCloseRequested, window_close_requested, ICoreWebView2WindowCloseRequestedEventHandler)
#undef STANDIN_EVENT

 protected:
  bool answers(REFIID asked) const override {
    return IsEqualIID(asked, IID_ICoreWebView2) || IsEqualIID(asked, IID_ICoreWebView2_2) ||
           IsEqualIID(asked, IID_ICoreWebView2_3) || IsEqualIID(asked, IID_ICoreWebView2_4);
  }
};

HRESULT STDMETHODCALLTYPE NewWindowRequested::put_NewWindow(ICoreWebView2* view) {
  on_window_thread("NewWindowRequested::put_NewWindow");
  new_window_ = Ref<ICoreWebView2>(view);
  auto* own = static_cast<View*>(view);
  // The question is whether a script was registered by this moment. One added after the view is
  // handed over would come too late for the pop-up's first document, so the record shows 0 for it.
  const bool script_first = !own->scripts.empty();
  note(std::string("pop-up : vue donnée, script avant la vue=") + (script_first ? "1" : "0") +
       " réglages :" + own->settings->described());
  for (const std::wstring& script : own->scripts) {
    // Looks for this exact spelling, spaces included. A host script that cuts the link in other
    // words leaves no such line in the record.
    if (script.find(L"opener = null") != std::wstring::npos) note("pop-up : lien vers la page coupé");
  }
  return S_OK;
}

// Owns one view and remembers the parent window, size and visibility the host gives it. It has no
// closed state of its own: view->closed serves both, so closing the controller also ends the use
// of the view.
class Controller final : public Object<ICoreWebView2ControllerStub> {
 public:
  Controller(HWND parent, bool main) : parent(parent), view(adopt(new View(main))) {}
  HWND parent;
  Ref<View> view;
  RECT bounds{};
  BOOL visible = TRUE;
  // Counts MoveFocus calls. page_ready records at the first load whether the host had given the
  // page the focus by then.
  int focus_given = 0;

  bool usable(const char* method) {
    on_window_thread(method);
    if (view->closed) violation(std::string("contrôleur utilisé après Close : ") + method);
    return !view->closed;
  }
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** out) override {
    if (!usable("Controller::get_CoreWebView2")) return E_FAIL;
    view->AddRef();
    *out = view.get();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT value) override {
    if (!usable("Controller::put_Bounds")) return E_FAIL;
    bounds = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* value) override {
    if (!usable("Controller::get_Bounds")) return E_FAIL;
    *value = bounds;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL value) override {
    if (!usable("Controller::put_IsVisible")) return E_FAIL;
    visible = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* value) override {
    if (!usable("Controller::get_IsVisible")) return E_FAIL;
    *value = visible;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override {
    if (!usable("Controller::MoveFocus")) return E_FAIL;
    ++focus_given;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override {
    // The result is left aside: a call after Close is recorded as a violation, but the host still
    // gets S_OK.
    usable("Controller::NotifyParentWindowPositionChanged");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* window) override {
    if (!usable("Controller::get_ParentWindow")) return E_FAIL;
    *window = parent;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override;

 protected:
  bool answers(REFIID asked) const override { return IsEqualIID(asked, IID_ICoreWebView2Controller); }
};

class Environment final : public Object<ICoreWebView2EnvironmentStub> {
 public:
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                      ICoreWebView2WebResourceResponse** response) override {
    on_window_thread("Environment::CreateWebResourceResponse");
    (void)reason;
    *response = new Response(content, status, headers != nullptr ? headers : L"");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override {
    hand_over_text(version, L"131.0.2903.40");
    return S_OK;
  }

 protected:
  bool answers(REFIID asked) const override { return IsEqualIID(asked, IID_ICoreWebView2Environment); }
};

// ---- the scenario: the page, as a person would use it ------------------------------------------------------

constexpr const wchar_t* page_origin = L"https://app.vora.invalid";

std::string stream_text(IStream* stream) {
  std::string text;
  if (stream == nullptr) return text;
  // Goes back to the beginning, because a host that has just written the stream leaves its
  // position at the end, and reading from there would give nothing.
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  char buffer[65536];
  ULONG read = 0;
  while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) text.append(buffer, read);
  return text;
}

// Finds a header in a block of lines separated by CR LF, whatever the case of its name, and
// returns the first match without its leading spaces. In "Content-Type: text/html" the colon is at
// 12, the space at 13 is skipped and "text/html" comes back. A missing header gives empty text,
// the same as an empty value.
std::string header_value(const std::wstring& block, const std::string& name) {
  const std::string text = utf8(block);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && _stricmp(line.substr(0, colon).c_str(), name.c_str()) == 0) {
      std::size_t value = colon + 1;
      while (value < line.size() && line[value] == ' ') ++value;
      return line.substr(value);
    }
    // The last line may come without a CR LF; it has been examined by now, so the search ends.
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return {};
}

bool matches_filter(const std::wstring& filter, const std::wstring& uri) {
  if (!filter.empty() && filter.back() == L'*') return uri.rfind(filter.substr(0, filter.size() - 1), 0) == 0;
  return uri == filter;
}

// Drives the host through three page loads. The first creates a dossier, pays, reads the list,
// cancels a folder picker, opens and closes a pop-up, saves one download, cancels another and
// loses the renderer. The second reads the list and loses the browser process; the third reads it
// again and ends. Steps are chained by after_answers, after_popup_closed and posted work, so
// nothing here waits in place: if the host fails to answer, the scenario stops and its final line
// is missing.
struct Scenario {
  std::vector<Ref<Controller>> controllers;  // every controller made, the main window's first of each environment
  // The controller of the current main window. It is replaced when the host makes a new one after
  // closing the old.
  Ref<Controller> main;
  // Counts loads that were not cancelled. page_ready picks the part to play from it, so an extra
  // reload by the host would move the scenario on too early.
  int page_loads = 0;
  int environments = 0;
  std::wstring downloads_folder;
  std::wstring chosen_save_path;
  enum class DialogAnswer { none, cancel, save_as } next_dialog = DialogAnswer::none;  // the next dialog the page expects
  // The next step, run once when the last awaited answer arrives. Set it after the calls it waits
  // for: they are only posted, so no answer can come in between.
  std::function<void()> after_answers;
  // Numbers of the bridge calls sent and not yet answered.
  std::set<std::uint64_t> awaited;
  long long last_created = 0;  // the dossier the first call made
  std::function<void()> after_popup_closed;

  // -- the page's assets
  void load_page(View& view, const std::wstring& uri) {
    // Set before the handlers run, so get_Source already gives the new address, and Reload uses it
    // later.
    view.source = uri;
    auto navigation = adopt(new NavigationStarting(uri));
    for (const auto& handler : view.navigation_starting.now()) {
      invoke_handler("NavigationStarting", [&] { return handler->Invoke(&view, navigation.get()); });
    }
    // A cancelled navigation fetches nothing and does not count as a page load.
    if (navigation->cancel_) {
      note("navigation annulée : " + utf8(uri));
      return;
    }
    // The bridge script must be registered before the page loads, since it is meant to run when
    // the document is created. Its absence is recorded and the load goes on.
    bool bridge = false;
    for (const auto& script : view.scripts) bridge = bridge || script.find(L"voraShell") != std::wstring::npos;
    if (!bridge) violation("page chargée sans le script du pont");
    ++page_loads;
    note("chargement de la page " + std::to_string(page_loads));
    // Walks the assets breadth first: the page, then what it names, then what those files name.
    // asked keeps an address from being fetched twice, which also ends the walk when two files
    // refer to each other.
    std::deque<std::wstring> waiting{uri};
    std::set<std::wstring> asked;
    while (!waiting.empty()) {
      const std::wstring address = waiting.front();
      waiting.pop_front();
      if (!asked.insert(address).second) continue;
      const std::string body = fetch(view, address);
      // Two forms of reference: a src or href attribute whose path starts at the root, in the
      // first group, and an assets path of a known file type after a quote, a parenthesis or a
      // slash, in the second. The second form finds the chunks and fonts named inside scripts and
      // style sheets.
      static const std::regex reference(R"((?:src|href)=\"(/[^\"]+)\"|[\"'(/]((?:\./)?assets/[A-Za-z0-9_.-]+\.(?:js|css|woff2?|svg|png|ico)))");
      for (auto match = std::sregex_iterator(body.begin(), body.end(), reference); match != std::sregex_iterator();
           ++match) {
        std::string path = (*match)[1].matched ? (*match)[1].str() : (*match)[2].str();
        // Brings the forms to one path from the root: "./assets/a.js" loses its dot, and
        // "assets/a.js" gains a slash below. Both become "/assets/a.js", so asked sees one
        // address.
        if (path.rfind("./", 0) == 0) path = path.substr(1);
        if (path.front() != '/') path = "/" + path;
        waiting.push_back(page_origin + wide(path));
      }
    }
    // Posted, so the page acts after the host's handlers for this load have returned.
    later([this, &view] { page_ready(view); });
  }

  std::string fetch(View& view, const std::wstring& uri) {
    // WebView2 raises WebResourceRequested just for addresses that match a filter. One outside
    // them would go to the network, so it is reported here and no handler is called.
    bool filtered = false;
    for (const auto& filter : view.filters) filtered = filtered || matches_filter(filter, uri);
    if (!filtered) {
      violation("ressource hors des filtres de l’hôte : " + utf8(uri));
      return {};
    }
    auto args = adopt(new ResourceRequested(uri));
    for (const auto& handler : view.resource_requested.now()) {
      invoke_handler("WebResourceRequested", [&] { return handler->Invoke(&view, args.get()); });
    }
    auto* response = static_cast<Response*>(args->response_.get());
    if (response == nullptr) {
      // No handler put a response before returning. The empty text returned leaves the walk
      // without further references from this address.
      violation("ressource sans réponse : " + utf8(uri));
      return {};
    }
    const std::string path = utf8(uri.substr(wcslen(page_origin)));
    // The status and headers are recorded, not judged. A line ends like "200 type=text/css csp=1
    // nosniff=1", and the test compares it with what it expects.
    note("ressource " + path + " " + std::to_string(response->status) + " type=" +
         header_value(response->headers, "Content-Type") + " csp=" +
         (header_value(response->headers, "Content-Security-Policy").empty() ? "0" : "1") +
         " nosniff=" + (header_value(response->headers, "X-Content-Type-Options") == "nosniff" ? "1" : "0"));
    return stream_text(response->content.get());
  }

  // -- the bridge
  void call_bridge(View& view, std::uint64_t id, const std::string& message) {
    // Marked as awaited now, before the message is posted. Several calls made in a row are thus
    // all pending before the first answer, and after_answers waits for the whole group.
    awaited.insert(id);
    // The number comes first so that the host can copy it into its answer: call 4 is sent as "4:"
    // followed by its JSON.
    const std::wstring frame = std::to_wstring(id) + L":" + wide(message);
    later([&view, frame] {
      auto args = adopt(new WebMessage(std::wstring(page_origin) + L"/index.html", frame));
      for (const auto& handler : view.web_message_received.now()) {
        invoke_handler("WebMessageReceived", [&] { return handler->Invoke(&view, args.get()); });
      }
    });
  }
  void answered(const std::string& json) {
    note("réponse " + json);
    // The frame's own id: its first member ({"id":N,...}), else its last.
    const std::size_t at = json.rfind("{\"id\":", 0) == 0 ? 1 : json.rfind("\"id\":");
    // A message without a number answers no call; it is recorded and nothing else happens.
    if (at == std::string::npos) return;
    // Skips the five characters of "id": including its quotes. For a frame starting {"id":17, the
    // position is 1, the number starts at 6, and stoull stops at the comma.
    const std::uint64_t id = std::stoull(json.substr(at + 5));
    awaited.erase(id);
    // Takes the new dossier's number from the answer to call 1:
    // {"id":1,"answer":{"body":{"id":42}} gives 42. The closing brace in the pattern requires a
    // body holding the number alone.
    static const std::regex created(R"(^\{"id":1,"answer":\{"body":\{"id":([0-9]+)\})");
    std::smatch match;
    if (id == 1 && std::regex_search(json, match, created)) last_created = std::stoll(match[1].str());
    if (awaited.empty() && after_answers) {
      // Taken out and cleared before it is posted, so the step runs once and can set an
      // after_answers of its own.
      auto next = std::move(after_answers);
      after_answers = nullptr;
      later(std::move(next));
    }
  }
  // Pastes the request in as it is, without quoting, so it must already be valid JSON.
  static std::string data_request(const std::string& request) {
    return R"({"name":"native_data_request","args":{"request":)" + request + "}}";
  }

  // -- what is done once each page is there
  void page_ready(View& view) {
    // A pop-up's page plays no part: just the current main view moves the scenario on.
    if (&view != main->view.get()) return;
    if (page_loads == 1) {
      note(std::string("focus donné à la page au chargement=") + (main->focus_given > 0 ? "1" : "0"));
      note("réglages de la fenêtre principale :" + view.settings->described());
      // This call must keep the number 1: answered looks for the new dossier in that answer.
      call_bridge(view, 1, data_request(R"({"path":"/api/rentals","method":"POST","body":{"name":"Élodie","brand":"Honda","daily_rate":1000,"type":"moto","start_date":"2025-02-01","contract_days":30}})"));
      after_answers = [this, &view] { pay_and_read(view); };
    } else if (page_loads == 2) {
      // The page is back after its renderer was lost. Reading the list again shows that the bridge
      // still answers, before the browser process is ended in turn.
      call_bridge(view, 5, data_request(R"({"path":"/api/rentals"})"));
      after_answers = [this, &view] { fail_process(view, COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED); };
    } else if (page_loads == 3) {
      call_bridge(view, 6, data_request(R"({"path":"/api/rentals"})"));
      after_answers = [] { note("SCÉNARIO TERMINÉ"); };
    }
  }

  // A payment on the dossier just made, the list read back, and the folder
  // picker (cancelled) between them: sent at once, as a page may.
  void pay_and_read(View& view) {
    const std::string dossier = std::to_string(last_created);
    call_bridge(view, 2, data_request(R"({"path":"/api/rentals/)" + dossier +
                                      R"(/payment","method":"POST","body":{"amount":3000,"date":"2025-03-01"}})"));
    call_bridge(view, 3, data_request(R"({"path":"/api/rentals"})"));
    // Set before the call is sent, so the picker is cancelled as soon as the host opens it. Left
    // at none, the dialog would stay open and call 4 would go unanswered.
    next_dialog = DialogAnswer::cancel;
    call_bridge(view, 4, R"({"name":"choose_folder","args":{}})");
    // Runs when calls 2, 3 and 4 have been answered, in whatever order the host does so.
    after_answers = [this, &view] { open_printed_document(view); };
  }

  void open_printed_document(View& view) {
    auto args = adopt(new NewWindowRequested(L"about:blank"));
    // conclude works with a plain pointer so that it does not itself keep the arguments alive.
    // They are held by args during this function and by the deferral's function afterwards.
    auto* raw = args.get();
    // Shared by the copies of conclude, the one kept for a deferral and the local one, so the
    // event is concluded once.
    auto done = std::make_shared<bool>(false);
    auto conclude = [this, raw, &view, done] {
      if (*done) return;
      *done = true;
      // Neither a view nor handled: WebView2 would open a window of its own, without the host's
      // settings. It counts as a violation, and the scenario still goes on to the downloads.
      if (!raw->new_window_ && !raw->handled_) {
        violation("pop-up par défaut de WebView2 : réglages non repris, pont joignable par opener");
        later([this, &view] { hand_over_downloads(view); });
        return;
      }
      if (!raw->new_window_) {
        note("pop-up refusé");
        later([this, &view] { hand_over_downloads(view); });
        return;
      }
      auto* popup = static_cast<View*>(raw->new_window_.get());
      // Finds the controller that owns the pop-up's view, to record whether it has a window of its
      // own, and its size beside that window's DPI, which lets the test check scaling.
      for (const auto& controller : controllers) {
        if (controller->view.get() == popup) {
          note(std::string("pop-up : fenêtre à part=") + (controller->parent != main->parent ? "1" : "0"));
          const RECT& bounds = controller->bounds;
          note("pop-up : vue de " + std::to_string(bounds.right - bounds.left) + "x" +
               std::to_string(bounds.bottom - bounds.top) + " à " + std::to_string(GetDpiForWindow(controller->parent)) +
               " ppp");
        }
      }
      // Set before the close request is posted. The downloads start when the host closes the
      // pop-up's controller, not when it is asked to.
      after_popup_closed = [this, &view] { hand_over_downloads(view); };
      // Keeps the view alive until the posted close request has run, even if the host releases it
      // first.
      Ref<View> held(popup);
      later([held] {  // window.close() from the printed document
        for (const auto& handler : held->window_close_requested.now()) {
          invoke_handler("WindowCloseRequested", [&] { return handler->Invoke(held.get(), nullptr); });
        }
      });
    };
    // The args live until the deferral completes, or until the handler returned.
    Ref<NewWindowRequested> keep(raw);
    args->on_completed = [keep, conclude]() mutable { conclude(); };
    for (const auto& handler : view.new_window_requested.now()) {
      invoke_handler("NewWindowRequested", [&] { return handler->Invoke(&view, raw); });
    }
    raw->on_completed = nullptr;  // what it held, the args themselves among it, goes
    // Without a deferral the host's decision is complete as soon as its handlers have returned.
    if (!raw->deferred_) conclude();
  }

  void popup_closed() {
    note("pop-up fermé");
    // Empty when the scenario was not waiting for a pop-up; the closing is then just recorded.
    if (after_popup_closed) {
      auto next = std::move(after_popup_closed);
      after_popup_closed = nullptr;
      later(std::move(next));
    }
  }

  // -- downloads: one saved where the person chose, one cancelled
  void hand_over_downloads(View& view) {
    // One download after the other, each started from the conclusion of the previous one, so a
    // single next_dialog is enough. The renderer is ended after the second.
    download(view, DialogAnswer::save_as, L"vora-sauvegarde-2025-03-01.json",
             [this, &view] { download(view, DialogAnswer::cancel, L"vora-versements.csv", [this, &view] {
                               fail_process(view, COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
                             }); });
  }

  void download(View& view, DialogAnswer answer, const std::wstring& name, std::function<void()> next) {
    // Prepared before the event, because the host may open its save dialog from the moment the
    // handler is called.
    next_dialog = answer;
    const std::wstring suggested = downloads_folder + L"\\" + name;
    auto args = adopt(new DownloadStarting(suggested));
    auto* raw = args.get();
    auto done = std::make_shared<bool>(false);
    auto conclude = [raw, suggested, done, next] {
      if (*done) return;
      *done = true;
      if (raw->cancel_) {
        note("téléchargement annulé : " + utf8(suggested));
      } else {
        // Not handled and still the suggested path: the file would go straight to the downloads
        // folder without the person being asked.
        if (!raw->handled_ && raw->path_ == suggested) violation("téléchargement enregistré sans dialogue : " + utf8(suggested));
        // Plays WebView2's part by creating the file at the final path, replacing one already
        // there, so the test can look for it.
        const HANDLE file = CreateFileW(raw->path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
          DWORD written = 0;
          // The text is exactly 13 bytes long, so its terminator is not written.
          WriteFile(file, "{\"version\":1}", 13, &written, nullptr);
          CloseHandle(file);
        }
        note("téléchargement enregistré : " + utf8(raw->path_));
      }
      // The scenario goes on after a cancelled download as after a saved one.
      later(next);
    };
    Ref<DownloadStarting> keep(raw);
    args->on_completed = [keep, conclude]() mutable { conclude(); };
    for (const auto& handler : view.download_starting.now()) {
      invoke_handler("DownloadStarting", [&] { return handler->Invoke(&view, raw); });
    }
    raw->on_completed = nullptr;  // what it held, the args themselves among it, goes
    if (!raw->deferred_) conclude();
  }

  // -- processes that end
  void fail_process(View& view, COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    // Recorded as WebView2's own number: 1 for the renderer, 0 for the browser process.
    note("processus arrêté : type " + std::to_string(static_cast<int>(kind)));
    auto args = adopt(new ProcessFailed(kind));
    if (view.process_failed.held.empty()) {
      // Nothing will bring the page back: the window stays dead, and the scenario ends here.
      violation("processus arrêté sans gestionnaire ProcessFailed : la fenêtre reste morte");
      note("SCÉNARIO TERMINÉ");
      return;
    }
    for (const auto& handler : view.process_failed.now()) {
      invoke_handler("ProcessFailed", [&] { return handler->Invoke(&view, args.get()); });
    }
  }

  // -- the system's dialogs, answered as a person would, once each
  std::set<HWND> answered_dialogs;
  std::wstring suggested_name;

  static HWND name_field_of(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM out) -> BOOL {
          wchar_t kind[32];
          GetClassNameW(child, kind, 32);
          // TRUE goes on to the next child, FALSE stops. The file name box is taken to be the
          // first visible edit field with text in it, so an empty field such as a search box is
          // passed over, and so is the name box until it is filled.
          if (_wcsicmp(kind, L"Edit") != 0 || !IsWindowVisible(child) || GetWindowTextLengthW(child) == 0) return TRUE;
          *reinterpret_cast<HWND*>(out) = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }

  void answer_dialog(HWND dialog) {
    // A dialog may be activated several times but is answered once. The order of the tests
    // matters: with no answer prepared, the dialog is not marked as answered, so a later
    // activation can still deal with it.
    if (next_dialog == DialogAnswer::none || !answered_dialogs.insert(dialog).second) return;
    const DialogAnswer answer = next_dialog;
    // Cleared so that one prepared answer serves one dialog, and an unexpected second one is left
    // alone.
    next_dialog = DialogAnswer::none;
    if (answer == DialogAnswer::save_as) {
      answer_save_dialog(dialog, 0);
    } else {
      note("dialogue annulé");
      // Posted, so the dialog handles it from its own message loop, like a click on Cancel.
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
  }

  // The name field is filled once the dialog has shown its folder: looked
  // for again every 50 ms, for ten seconds at most.
  void answer_save_dialog(HWND dialog, int attempt) {
    const HWND name_field = name_field_of(dialog);
    if (name_field == nullptr) {
      // 200 tries 50 ms apart make the ten seconds. The dialog is then cancelled, so the host
      // leaves its modal loop and the scenario can continue.
      if (attempt >= 200) {
        violation("dialogue d’enregistrement sans le nom proposé");
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
      }
      retry_later([this, dialog, attempt] { answer_save_dialog(dialog, attempt + 1); });
      return;
    }
    wchar_t proposed[MAX_PATH] = L"";
    GetWindowTextW(name_field, proposed, MAX_PATH);
    note("dialogue d’enregistrement : nom proposé " + utf8(proposed));
    // Replaces the proposed name by a whole path, which a save dialog accepts in its name field,
    // so its current folder does not matter.
    SetWindowTextW(name_field, chosen_save_path.c_str());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }

  // Room for one pending retry: a new one replaces the old, and the timer of the same number
  // starts again.
  std::function<void()> retry;
  void retry_later(std::function<void()> work) {
    retry = std::move(work);
    // The timer's messages come through the dialog's own loop, so retries run while the host is
    // blocked in it. A timer procedure has no room for a capture, hence the function kept in
    // retry.
    SetTimer(work_window, 1, 50, [](HWND window, UINT, UINT_PTR id, DWORD) {
      // A Windows timer repeats until it is killed; each retry asks for its own.
      KillTimer(window, id);
      // Moved out before it is called, since the work may call retry_later and fill retry again.
      auto work = std::move(scenario().retry);
      if (work) work();
    });
  }
};

Scenario& scenario() {
  static Scenario* the = new Scenario();  // kept to the end of the process
  return *the;
}

HRESULT STDMETHODCALLTYPE View::Navigate(LPCWSTR uri) {
  if (!usable("View::Navigate")) return E_FAIL;
  // Keeps the view until the load runs, and the address is copied because the host's pointer is
  // valid just for this call.
  Ref<View> held(this);
  const std::wstring address = uri;
  later([held, address] {
    // A view closed between the call and this work simply does not load. That is no violation: the
    // host made its call in time.
    if (!held->closed) scenario().load_page(*held, address);
  });
  return S_OK;
}

HRESULT STDMETHODCALLTYPE View::Reload() {
  if (!usable("View::Reload")) return E_FAIL;
  note("rechargement demandé");
  Ref<View> held(this);
  later([held] {
    // Takes the address at the time of the reload, so a navigation queued earlier is taken into
    // account.
    if (!held->closed) scenario().load_page(*held, held->source);
  });
  return S_OK;
}

HRESULT STDMETHODCALLTYPE View::PostWebMessageAsJson(LPCWSTR json) {
  if (!usable("View::PostWebMessageAsJson")) return E_FAIL;
  // Handled during the host's call. What follows is posted by answered, so no handler of the
  // host's is entered from inside PostWebMessageAsJson.
  scenario().answered(utf8(json));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE Controller::Close() {
  on_window_thread("Controller::Close");
  // Closing twice is allowed and does nothing the second time, so popup_closed is not told twice.
  if (view->closed) return S_OK;
  view->close();
  if (!view->main) scenario().popup_closed();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE Environment::CreateCoreWebView2Controller(
    HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  on_window_thread("Environment::CreateCoreWebView2Controller");
  // Both references last until the posted work has run, so the host may release its handler or the
  // environment right after this call.
  Ref<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> held(handler);
  Ref<Environment> self(this);
  later([held, self, parent] {
    Scenario& the = scenario();
    // The first controller is the main one, and so is one made after the main view was closed, as
    // when the host rebuilds after losing the browser process. One made while the main view is
    // open belongs to a pop-up.
    const bool main = !the.main || the.main->view->closed;
    auto controller = adopt(new Controller(parent, main));
    // Kept after it is closed, so that the final check can look at each view that was made.
    the.controllers.push_back(controller);
    if (main) the.main = controller;
    invoke_handler("CreateCoreWebView2ControllerCompleted", [&] { return held->Invoke(S_OK, controller.get()); });
  });
  return S_OK;
}

// ---- the end of the apartment ----------------------------------------------------------------------

class UninitializeWatch final : public IInitializeSpy {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID asked, void** object) override {
    if (IsEqualIID(asked, IID_IUnknown) || IsEqualIID(asked, IID_IInitializeSpy)) {
      *object = static_cast<IInitializeSpy*>(this);
      // No reference is added: the watch is a static object, and its AddRef and Release return
      // fixed values.
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // static
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE PreInitialize(DWORD, DWORD) override { return S_OK; }
  // What is returned here becomes the result of the host's CoInitializeEx, so it is passed on
  // unchanged.
  HRESULT STDMETHODCALLTYPE PostInitialize(HRESULT result, DWORD, DWORD) override { return result; }
  HRESULT STDMETHODCALLTYPE PreUninitialize(DWORD references) override {
    // The host's last CoUninitialize: the one after its main window is gone
    // (the system's dialogs may have initialised COM again on this thread,
    // so the apartment's count does not say which is last).
    (void)references;
    // COM calls this before each CoUninitialize. Those on other threads, and those after the last
    // one was recognised, are left aside.
    if (uninitialize_seen || GetCurrentThreadId() != window_thread) return S_OK;
    if (FindWindowW(L"com.vora.location", nullptr) != nullptr) return S_OK;
    uninitialize_seen = true;
    // The scenario's own references go first: what is left is the host's.
    Scenario& the = scenario();
    // Checked before the controllers are dropped, since closed is read through them.
    for (const auto& controller : the.controllers) {
      if (!controller->view->closed) violation("vue jamais fermée avant CoUninitialize");
    }
    // The current main controller is held twice, here and in main, so both must go. Dropping a
    // controller that the host no longer holds also releases its view and settings.
    the.controllers.clear();
    the.main.reset();
    // With the scenario's references gone, what remains in the count is held on the host's behalf,
    // and the report gives the number and the class names.
    const long left = live_objects.load();
    if (left != 0) {
      violation("objets WebView2 encore tenus à CoUninitialize : " + std::to_string(left) + " (" + Tracked::left() + " )");
    } else {
      note("CoUninitialize : aucun objet WebView2 tenu");
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostUninitialize(DWORD) override { return S_OK; }
};

// Static because COM keeps its address from start_watching until the process ends.
UninitializeWatch uninitialize_watch;

// Runs once, at the first request for an environment, on the thread that made it: that thread
// becomes the window's thread for the rest of the run. The work window, both hooks and the COM
// watch are tied to it.
void start_watching(DWORD thread) {
  window_thread = thread;
  WNDCLASSW work_class{};
  work_class.lpfnWndProc = work_window_procedure;
  work_class.hInstance = GetModuleHandleW(nullptr);
  work_class.lpszClassName = L"VoraWebView2StandIn";
  RegisterClassW(&work_class);
  // A child of HWND_MESSAGE is invisible and is not listed among the top-level windows, so it
  // disturbs neither the host nor a search for its window.
  work_window = CreateWindowExW(0, work_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                work_class.hInstance, nullptr);
  SetWindowsHookExW(WH_GETMESSAGE, message_taken, nullptr, thread);
  SetWindowsHookExW(
      WH_CBT,
      [](int code, WPARAM wparam, LPARAM lparam) -> LRESULT {
        // Raised when a window is about to become active. The answer is posted, not given here, so
        // the dialog finishes opening first and its own loop then runs the work. The class #32770
        // is that of Windows dialogs.
        if (code == HCBT_ACTIVATE) {
          const HWND window = reinterpret_cast<HWND>(wparam);
          wchar_t kind[16];
          GetClassNameW(window, kind, 16);
          if (wcscmp(kind, L"#32770") == 0) {
            later([window] { scenario().answer_dialog(window); });
          }
        }
        return CallNextHookEx(nullptr, code, wparam, lparam);
      },
      nullptr, thread);
  ULARGE_INTEGER cookie;
  if (FAILED(CoRegisterInitializeSpy(&uninitialize_watch, &cookie))) violation("surveillance de CoUninitialize impossible");
}

}  // namespace

HRESULT unsupported(const char* method) {
  // Recorded as well as refused, so a host that ignores the returned error is still found out.
  violation(std::string("appel non pris en charge par le substitut : ") + method);
  return E_NOTIMPL;
}

}  // namespace standin

using namespace standin;

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browser_folder, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  // The first call settles which thread is the window's; later calls are compared with it.
  if (window_thread == 0) start_watching(GetCurrentThreadId());
  on_window_thread("CreateCoreWebView2EnvironmentWithOptions");
  Scenario& the = scenario();
  ++the.environments;
  note("environnement " + std::to_string(the.environments) + " demandé");
  (void)browser_folder;
  // Recorded as a violation, but the environment is still made so that the rest of the scenario
  // can be seen.
  if (user_data_folder == nullptr) {
    violation("environnement sans dossier de profil (WebView2 le mettrait à côté du programme)");
  } else {
    note("profil : " + utf8(user_data_folder));
  }
  std::wstring language;
  if (options != nullptr) {
    LPWSTR text = nullptr;
    // The options object is the host's, and the text it returns was allocated for the caller, so
    // it is freed here after being copied.
    if (SUCCEEDED(options->get_Language(&text)) && text != nullptr) {
      language = text;
      CoTaskMemFree(text);
    }
  }
  note("langue : " + (language.empty() ? std::string("(aucune)") : utf8(language)));
  the.downloads_folder = environment_variable(L"USERPROFILE") + L"\\Downloads";
  // Where the answered save dialog will put the file; the test chooses it through this variable.
  the.chosen_save_path = environment_variable(L"VORA_STANDIN_SAVE_AS");
  Ref<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> held(handler);
  // Read during the call and captured by value, so the posted work does not depend on the
  // environment variable any more.
  const bool fails = environment_variable(L"VORA_STANDIN_MODE") == L"environment-fails";
  later([held, fails] {
    if (fails) {
      // The failure comes through the handler while the function itself has returned S_OK, so the
      // host has to treat both as places where creation can fail.
      invoke_handler("CreateCoreWebView2EnvironmentCompleted", [&] { return held->Invoke(E_FAIL, nullptr); });
      return;
    }
    auto environment = adopt(new Environment());
    invoke_handler("CreateCoreWebView2EnvironmentCompleted", [&] { return held->Invoke(S_OK, environment.get()); });
  });
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(
    PCWSTR, LPWSTR* version) {
  // The same version as the environment gives. A version found here is how a host learns that a
  // WebView2 runtime is installed.
  hand_over_text(version, L"131.0.2903.40");
  return S_OK;
}

// rundll32 WebView2Loader.dll,CloseStandIn: the person closes the main window.
extern "C" __declspec(dllexport) void CALLBACK CloseStandIn(HWND, HINSTANCE, LPSTR, int) {
  // Runs in a process of its own, so the window is found by its class name. WM_CLOSE is posted,
  // and the host goes through its ordinary closing.
  const HWND window = FindWindowW(L"com.vora.location", nullptr);
  if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  // window_thread is zero in a process that loaded the library without asking for an environment,
  // such as the rundll32 that runs CloseStandIn, and such a process owes no CoUninitialize.
  if (reason == DLL_PROCESS_DETACH && window_thread != 0 && !uninitialize_seen) {
    violation("fin du programme sans CoUninitialize sur le fil de la fenêtre");
  }
  return TRUE;
}
