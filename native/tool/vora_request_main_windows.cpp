// vora-request's entry point on Windows. The command line is read as UTF-16
// (argv would carry it in the ANSI code page, where a Greek or Chinese folder
// name becomes '?') and handed on as UTF-8. The three standard streams are put
// in binary mode: in text mode every answer line would end in CR LF and a 0x1A
// byte inside a request line would end the input.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>

#include "store/utf16_text.hpp"
#include "tool/vora_request.hpp"

namespace {

std::vector<std::string> utf8_arguments() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(vora::store::utf8_from_utf16(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace

int main() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return run_vora_request(utf8_arguments());
}
