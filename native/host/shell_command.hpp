#pragma once
// The command table the window shell calls with the page's messages: one
// command, native_data_request, answered by the request cycle.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "router/request_cycle.hpp"

namespace vora::host {

inline constexpr std::string_view native_data_request_command = "native_data_request";

// The window's own commands, answered on the main loop because they show
// the system's dialogs: the folder chooser (answers {"folder": path or null})
// and the file manager on the copies folder (answers {"opened": true}).
inline constexpr std::string_view choose_folder_command = "choose_folder";
inline constexpr std::string_view open_copies_folder_command = "open_copies_folder";

// The answer handed back to the page (the JSON text of a NativeResponse object,
// {"body":...,"status":N}), or the text the page's call is rejected with.
using ShellCallOutcome = std::expected<std::string, std::string>;

// One call of a named command with its named JSON arguments. Unknown commands
// and arguments that hold no valid request are refused with a message; a
// command failure of the core is passed on as its own text.
ShellCallOutcome answer_shell_call(std::string_view name, const nlohmann::json& args, const DatabaseLocator& locate,
                                   const CycleSettings& settings);

// The same, for a message as the page's script sends it: the JSON text of
// {"name": ..., "args": {...}}.
ShellCallOutcome answer_shell_message(std::string_view message, const DatabaseLocator& locate,
                                      const CycleSettings& settings);

// The window command a page message names, or nothing (a data request, or
// anything else). Read from the head of the message as the page's script
// writes it ({"name":"…", …}), without parsing a message that may run to
// megabytes.
std::optional<std::string_view> window_command_of(std::string_view message);

}  // namespace vora::host
