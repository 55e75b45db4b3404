#pragma once
// The frames of the page's command bridge on WebView2. The page's script posts
// each call as the text "<id>:<message>", the message being the JSON text of
// {"name": ..., "args": {...}}; the window posts back one JSON object per call,
// {"id": N, "answer": <answer>} or {"id": N, "failure": "<text>"}. The answer is
// the command's JSON text put in as it is, not parsed and written again: a
// dossier list runs to hundreds of kilobytes.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "host/shell_command.hpp"

namespace vora::host {

struct BridgeCall {
  std::uint64_t id = 0;
  std::string_view message;  // a view into the frame
};

// The call a frame carries, or why it carries none (no id, an id that is not
// a decimal number).
std::expected<BridgeCall, std::string> read_bridge_call(std::string_view frame);

// The JSON text posted back for a call's outcome. A failure text that is not
// valid UTF-8 is carried with its broken bytes replaced.
std::string bridge_outcome_json(std::uint64_t id, const ShellCallOutcome& outcome);

}  // namespace vora::host
