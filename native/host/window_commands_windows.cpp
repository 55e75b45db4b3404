/*
 * Answers a window command synchronously, returning JSON text or an error text. Choosing a folder
 * runs a modal COM dialog and separates three results: a path, a cancellation (null folder) and a
 * failure. Any other command creates the copies folder if needed and asks the Windows shell to
 * open it. Paths stay UTF-16 for the system calls and become UTF-8 only in the answers.
 */
#include "host/window_commands_windows.hpp"

#include <shellapi.h>
#include <shobjidl.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "store/utf16_text.hpp"

namespace vora::host {

namespace {

constexpr const wchar_t* folder_picker_title = L"Choisir le second dossier des copies";

// Eight padded hexadecimal digits, as in "0x80070005"; with the prefix and the terminator that
// takes 11 of the 16 characters.
std::string hresult_text(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return code;
}

// The chosen folder's path, or nothing when the person cancelled.
std::expected<std::optional<std::wstring>, std::string> pick_folder(HWND window) {
  IFileOpenDialog* picker = nullptr;
  // COM must already be initialised on the calling thread, otherwise creation fails and the error
  // text is returned.
  HRESULT result = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                    reinterpret_cast<void**>(&picker));
  if (FAILED(result)) return std::unexpected("sélecteur de dossiers indisponible (" + hresult_text(result) + ")");
  FILEOPENDIALOGOPTIONS options = 0;
  picker->GetOptions(&options);
  // The new flags are added to the dialog's defaults rather than replacing them.
  // FOS_FORCEFILESYSTEM limits the choice to items with a file system path, which
  // SIGDN_FILESYSPATH asks for below.
  picker->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  picker->SetTitle(folder_picker_title);
  result = picker->Show(window);
  std::optional<std::wstring> chosen;
  if (SUCCEEDED(result)) {
    IShellItem* item = nullptr;
    if (SUCCEEDED(picker->GetResult(&item))) {
      PWSTR path = nullptr;
      if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        // The assignment copies the text, so the shell's buffer can be freed straight after.
        chosen = path;
        CoTaskMemFree(path);
      }
      item->Release();
    }
  }
  picker->Release();
  // Cancelling also comes back as a failed HRESULT, so it is singled out here and returned as an
  // empty optional instead of an error.
  if (FAILED(result) && result != HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
    return std::unexpected("sélecteur de dossiers fermé sur une erreur (" + hresult_text(result) + ")");
  }
  return chosen;
}

ShellCallOutcome answer_folder_choice(HWND window) {
  const auto chosen = pick_folder(window);
  if (!chosen) return std::unexpected("Choix du dossier impossible : " + chosen.error());
  nlohmann::json answer = {{"folder", nullptr}};
  if (*chosen) answer["folder"] = store::utf8_from_utf16(**chosen);
  return answer.dump();
}

ShellCallOutcome show_copies_folder(HWND window, const std::filesystem::path& folder) {
  std::error_code ignored;
  // The error_code overload keeps a creation failure from throwing; the answer depends on the
  // opening below.
  std::filesystem::create_directories(folder, ignored);
  // ShellExecute answers a number above 32 when Explorer was asked.
  const auto answer = reinterpret_cast<INT_PTR>(
      ShellExecuteW(window, L"open", folder.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (answer > 32) return nlohmann::json{{"opened", true}}.dump();
  return std::unexpected("Ouverture du dossier des copies impossible (" + store::utf8_from_utf16(folder.wstring()) +
                         ") : code " + std::to_string(answer));
}

}  // namespace

ShellCallOutcome answer_window_command(std::string_view command, HWND window,
                                       const std::filesystem::path& copies_folder) {
  if (command == choose_folder_command) return answer_folder_choice(window);
  return show_copies_folder(window, copies_folder);
}

}  // namespace vora::host
