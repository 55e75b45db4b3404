// message_box_reader.exe TITLE SECONDS: waits (at most SECONDS) for a message
// box titled TITLE, prints the texts of its static controls (the message)
// as UTF-8 lines, then presses its OK button. Exit status 0 when a box was
// found and answered, 1 when none came. Used by the Windows tests under Wine
// to read what a program tells its user and to close the box as a user would.

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                       nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring window_text(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

BOOL CALLBACK collect_static_text(HWND child, LPARAM texts) {
  wchar_t class_name[32] = {};
  GetClassNameW(child, class_name, 32);
  if (lstrcmpiW(class_name, L"Static") == 0) {
    const std::wstring text = window_text(child);
    if (!text.empty()) reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
  }
  return TRUE;
}

void write_line(const std::string& line) {
  DWORD written = 0;
  const std::string out = line + "\n";
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring title = argv[1];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(_wtoi(argv[2]));
  HWND box = nullptr;
  // The dialog class of message boxes; looked for again until it shows or the deadline passes.
  while ((box = FindWindowW(L"#32770", title.c_str())) == nullptr) {
    if (std::chrono::steady_clock::now() > deadline) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::vector<std::wstring> texts;
  EnumChildWindows(box, collect_static_text, reinterpret_cast<LPARAM>(&texts));
  for (const std::wstring& text : texts) write_line(utf8(text));
  HWND ok = GetDlgItem(box, IDOK);
  if (ok != nullptr) {
    SendMessageW(ok, BM_CLICK, 0, 0);
  } else {
    PostMessageW(box, WM_CLOSE, 0, 0);
  }
  return 0;
}
