/*
 * Lets the person choose where a download goes, or cancels it. ask_where_downloads_go subscribes
 * to the view's download event; its handler takes a deferral and posts the rest to the window, so
 * the dialog runs only after the handler has returned. The posted work shows the save dialog,
 * writes the chosen path or a cancellation into the event's arguments and completes the deferral,
 * which lets WebView2 go on.
 */
#include "host/webview2_download.hpp"

#include <shobjidl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/webview2_com.hpp"

namespace vora::host {

namespace {

constexpr const wchar_t* save_dialog_title = L"Enregistrer le fichier";

// What must outlive the handler: both pointers hold a reference until the posted work is done. Com
// is move-only while std::function needs a copyable closure, so the lambda shares this struct
// through a shared_ptr.
struct PendingDownload {
  Com<ICoreWebView2DownloadStartingEventArgs> args;
  Com<ICoreWebView2Deferral> deferral;
};

// The path the person chose, or nothing when they cancelled or the dialog failed.
std::optional<std::wstring> ask_save_path(HWND window, const std::filesystem::path& suggested) {
  Com<IFileSaveDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                              reinterpret_cast<void**>(dialog.put())))) {
    std::fprintf(stderr, "Dialogue d’enregistrement indisponible\n");
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Added to the dialog's own defaults. FOS_FORCEFILESYSTEM restricts the choice to items with a
  // real path, which SIGDN_FILESYSPATH needs below.
  dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(save_dialog_title);
  // Only the file name is offered; the folder WebView2 suggested is dropped.
  dialog->SetFileName(suggested.filename().c_str());
  const std::wstring extension = suggested.extension().wstring();
  // The dialog wants the extension without its dot: ".csv" gives "csv". A name without an
  // extension, or ending in a bare dot, sets none.
  if (extension.size() > 1) dialog->SetDefaultExtension(extension.c_str() + 1);
  if (FAILED(dialog->Show(window))) return std::nullopt;  // cancelled, or closed on an error
  Com<IShellItem> item;
  if (FAILED(dialog->GetResult(item.put()))) return std::nullopt;
  PWSTR path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) return std::nullopt;
  std::wstring chosen = path;
  CoTaskMemFree(path);
  return chosen;
}

void settle_download(HWND window, PendingDownload& pending) {
  LPWSTR suggested = nullptr;
  pending.args->get_ResultFilePath(&suggested);
  const std::filesystem::path suggested_path(suggested != nullptr ? suggested : L"");
  CoTaskMemFree(suggested);
  const auto chosen = ask_save_path(window, suggested_path);
  if (chosen) {
    pending.args->put_ResultFilePath(chosen->c_str());
    pending.args->put_Handled(TRUE);  // no download bubble: the dialog was the person's answer
  } else {
    pending.args->put_Cancel(TRUE);
  }
  // Both outcomes end here: the download stays suspended until the deferral completes.
  pending.deferral->Complete();
}

HRESULT defer_download(HWND window, ICoreWebView2DownloadStartingEventArgs* args) {
  auto pending = std::make_shared<PendingDownload>();
  pending->args.hold(args);
  const HRESULT deferred = args->GetDeferral(pending->deferral.put());
  if (FAILED(deferred)) {
    args->put_Cancel(TRUE);  // never saved where the person was not asked
    return S_OK;
  }
  post_to_window(window, [window, pending] { settle_download(window, *pending); });
  return S_OK;
}

}  // namespace

HRESULT ask_where_downloads_go(ICoreWebView2* view, HWND window) {
  Com<ICoreWebView2_4> downloads;
  const HRESULT asked = view->QueryInterface(IID_ICoreWebView2_4, reinterpret_cast<void**>(downloads.put()));
  if (FAILED(asked)) return asked;  // a runtime too old to let the host ask: refused at start
  EventRegistrationToken token{};
  return with_handler<ICoreWebView2DownloadStartingEventHandler>(
      IID_ICoreWebView2DownloadStartingEventHandler,
      std::function<HRESULT(ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs*)>(
          [window](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
            return defer_download(window, args);
          }),
      [&](auto* handler) { return downloads->add_DownloadStarting(handler, &token); });
}

}  // namespace vora::host
