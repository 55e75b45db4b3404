#pragma once
// COM by hand for the WebView2 window (no WRL): Com<T> releases what it holds,
// Handler<> makes the callback objects WebView2 calls, and posted work runs a
// function on the window's thread once the current handler has returned.
// Windows only.

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "store/utf16_text.hpp"

namespace vora::host {

// A function posted to the window: lParam is a std::function<void()>* that the
// window procedure runs and frees.
inline constexpr UINT run_posted_work_message = WM_APP + 1;

// Runs `work` on the window's thread after whatever runs now has returned
// (a WebView2 handler must not show a dialog itself: the dialog's message
// loop would run with the handler on the stack). Dropped when the window is
// gone. Callable from any thread.
inline void post_to_window(HWND window, std::function<void()> work) {
  auto* posted = new std::function<void()>(std::move(work));
  if (!PostMessageW(window, run_posted_work_message, 0, reinterpret_cast<LPARAM>(posted))) delete posted;
}

template <typename T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  Com(Com&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  Com& operator=(Com&& other) noexcept {
    if (this != &other) {
      reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }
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

// An object of one COM interface made by this program: answers for it and
// IUnknown, and deletes itself with its last reference.
template <typename Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(const IID& iid) : iid_(iid) {}
  virtual ~ComObject() = default;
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

 private:
  IID iid_;
  std::atomic<ULONG> references_{1};
};

// A callback object of one WebView2 handler interface, calling a function.
template <typename Interface, typename... Args>
class Handler final : public ComObject<Interface> {
 public:
  Handler(const IID& iid, std::function<HRESULT(Args...)> function)
      : ComObject<Interface>(iid), function_(std::move(function)) {}
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

 private:
  std::function<HRESULT(Args...)> function_;
};

// Hands a new handler to `subscribe` and drops this side's reference.
template <typename Interface, typename... Args, typename Subscribe>
HRESULT with_handler(const IID& iid, std::function<HRESULT(Args...)> function, Subscribe subscribe) {
  auto* handler = new Handler<Interface, Args...>(iid, std::move(function));
  const HRESULT result = subscribe(handler);
  handler->Release();
  return result;
}

inline std::string taken_text(LPWSTR text) {  // a text WebView2 handed over, freed here
  if (text == nullptr) return {};
  std::string utf8 = store::utf8_from_utf16(text);
  CoTaskMemFree(text);
  return utf8;
}

inline std::string hresult_text(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return code;
}

}  // namespace vora::host
