/*
 * Supplies the options object handed to WebView2 when its environment is created. It keeps three
 * texts, which the getters copy into memory the caller frees and the setters replace, and it
 * starts with the page's language and the target runtime version already set. Reference counting
 * and QueryInterface come from ComObject.
 */
#include "host/webview2_options.hpp"

#include <cstring>
#include <string>

#include "host/webview2_com.hpp"

namespace vora::host {

namespace {

// Texts handed to WebView2 are its to free (CoTaskMemFree).
HRESULT hand_over(const std::wstring& text, LPWSTR* value) {
  if (value == nullptr) return E_POINTER;
  // One more character for the terminating null, which c_str() supplies: "fr-FR" takes (5 + 1) * 2
  // = 12 bytes.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *value = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (*value == nullptr) return E_OUTOFMEMORY;
  std::memcpy(*value, text.c_str(), bytes);
  return S_OK;
}

class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions> {
 public:
  EnvironmentOptions() : ComObject(IID_ICoreWebView2EnvironmentOptions) {}
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
    return hand_over(arguments_, value);
  }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override {
    // A null text is stored as an empty one; the two other text setters do the same.
    arguments_ = value != nullptr ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return hand_over(language_, value); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override {
    language_ = value != nullptr ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
    return hand_over(target_version_, value);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override {
    target_version_ = value != nullptr ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
    if (allow == nullptr) return E_POINTER;
    *allow = FALSE;
    return S_OK;
  }
  // Accepted but ignored: the getter answers FALSE whatever was set here.
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return S_OK; }

 private:
  std::wstring arguments_;
  std::wstring language_ = page_language;
  // The runtime version the SDK this program is built with expects (windows_host.cmake).
  std::wstring target_version_ = VORA_WEBVIEW2_TARGET_VERSION;
};

}  // namespace

ICoreWebView2EnvironmentOptions* make_environment_options() { return new EnvironmentOptions(); }

}  // namespace vora::host
