#pragma once
// The window's own commands on Windows (shell_command.hpp names them): the
// system's folder picker and Explorer on the copies folder, both on the
// window's thread. Windows only (window_commands_windows.cpp).

#include <windows.h>

#include <filesystem>
#include <string_view>

#include "host/shell_command.hpp"

namespace vora::host {

// Returns once the person has chosen or cancelled (the picker is modal to
// `window`), or once Explorer has been asked to show the folder.
ShellCallOutcome answer_window_command(std::string_view command, HWND window,
                                       const std::filesystem::path& copies_folder);

}  // namespace vora::host
