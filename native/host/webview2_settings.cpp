/*
 * Applies one set of restrictions to whichever web view it is given, with web messages on only
 * where the caller asks for the bridge. Settings that belong to later interfaces are applied only
 * if the runtime has them; their absence is not an error.
 */
#include "host/webview2_settings.hpp"

#include "host/webview2_com.hpp"

namespace vora::host {

namespace {

// Returns an empty Com when the runtime lacks the interface, so callers test the result before
// using it.
template <typename Later>
Com<Later> later_settings(ICoreWebView2Settings* settings, const IID& iid) {
  Com<Later> later;
  if (FAILED(settings->QueryInterface(iid, reinterpret_cast<void**>(later.put())))) later.reset();
  return later;
}

}  // namespace

HRESULT apply_view_settings(ICoreWebView2* view, bool with_bridge) {
  Com<ICoreWebView2Settings> settings;
  const HRESULT got = view->get_Settings(settings.put());
  if (FAILED(got)) return got;
  settings->put_AreDevToolsEnabled(developer_tools);
  settings->put_IsStatusBarEnabled(FALSE);
  settings->put_IsZoomControlEnabled(FALSE);
  settings->put_AreHostObjectsAllowed(FALSE);
  settings->put_IsWebMessageEnabled(with_bridge ? TRUE : FALSE);
  settings->put_AreDefaultScriptDialogsEnabled(TRUE);
  if (const auto keys = later_settings<ICoreWebView2Settings3>(settings.get(), IID_ICoreWebView2Settings3)) {
    keys->put_AreBrowserAcceleratorKeysEnabled(developer_tools);
  }
  if (const auto pinch = later_settings<ICoreWebView2Settings5>(settings.get(), IID_ICoreWebView2Settings5)) {
    pinch->put_IsPinchZoomEnabled(FALSE);
  }
  if (const auto swipe = later_settings<ICoreWebView2Settings6>(settings.get(), IID_ICoreWebView2Settings6)) {
    swipe->put_IsSwipeNavigationEnabled(FALSE);
  }
  return S_OK;
}

}  // namespace vora::host
