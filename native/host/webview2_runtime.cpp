/*
 * Resolves two exports of the WebView2 loader by name and asks one of them for the installed
 * version, so that an absent runtime is found before any environment is created. The other export
 * is handed on for the caller to invoke later.
 */
#include "host/webview2_runtime.hpp"

#include "store/utf16_text.hpp"

namespace vora::host {

namespace {

using VersionFunction = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, LPWSTR* version);

// The loader is looked for in the executable's folder and the system's only,
// never in the current folder or along PATH.
HMODULE load_loader() {
  return LoadLibraryExW(L"WebView2Loader.dll", nullptr,
                        LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <typename Function>
Function loader_function(HMODULE loader, const char* name) {
  // A missing export stays null through both casts, so the caller has to test the result before
  // calling it.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loader, name)));
}

}  // namespace

std::expected<WebView2Runtime, std::string> find_webview2_runtime() {
  const HMODULE loader = load_loader();
  if (loader == nullptr) return std::unexpected("WebView2Loader.dll introuvable");
  WebView2Runtime runtime;
  // This pointer leads into the loader's module, which therefore has to stay loaded for as long as
  // the runtime may be used.
  runtime.create_environment =
      loader_function<CreateEnvironmentFunction>(loader, "CreateCoreWebView2EnvironmentWithOptions");
  const auto version_of = loader_function<VersionFunction>(loader, "GetAvailableCoreWebView2BrowserVersionString");
  if (runtime.create_environment == nullptr || version_of == nullptr) {
    return std::unexpected("WebView2Loader.dll incomplet");
  }
  LPWSTR version = nullptr;
  // The null folder asks for the runtime installed on the machine, not one shipped in a given
  // folder.
  const HRESULT result = version_of(nullptr, &version);
  if (FAILED(result) || version == nullptr) {
    if (version != nullptr) CoTaskMemFree(version);
    return std::unexpected("environnement d’exécution WebView2 absent ou trop ancien");
  }
  // Converted before the free below, because the loader's buffer belongs to this function and the
  // result keeps its own copy.
  runtime.version = store::utf8_from_utf16(version);
  CoTaskMemFree(version);
  return runtime;
}

std::wstring runtime_missing_message(const std::string& product_name) {
  const std::wstring product = store::utf16_from_utf8(product_name);
  return product +
         L" a besoin du composant « Microsoft Edge WebView2 Runtime » pour afficher sa fenêtre, et ce composant "
         L"est absent de cet ordinateur ou trop ancien.\n\n"
         L"Installez-le depuis le site de son éditeur, Microsoft : "
         L"https://developer.microsoft.com/microsoft-edge/webview2/ (programme d’installation « Evergreen »), "
         L"puis relancez " + product + L".";
}

}  // namespace vora::host
