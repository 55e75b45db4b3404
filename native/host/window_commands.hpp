#pragma once
// The window's own commands on Linux (shell_command.hpp names them): GTK's
// folder chooser and the desktop's file manager, shown on the main loop.

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string_view>

#include "host/shell_command.hpp"

namespace vora::host {

using WindowCommandReply = std::function<void(const ShellCallOutcome&)>;

// Answers through `reply`, later for the folder chooser (once the person has
// chosen or cancelled), at once for the file manager.
void answer_window_command(std::string_view command, GtkWindow* window, const std::filesystem::path& copies_folder,
                           WindowCommandReply reply);

}  // namespace vora::host
