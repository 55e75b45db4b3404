#pragma once
// What must hold after every request line, whatever the line held. The fuzz
// target aborts on a broken rule, so that libFuzzer keeps the input; the
// native test suite replays the seeds and the regressions against the same
// rules.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "router/request_cycle.hpp"

namespace vora::fuzz {

// The answer line is one line of valid JSON and one of the three forms: a
// route's answer with a known status (an error answer carrying one French
// message), a command failure or a refusal, each with a text; an amount in a
// message is written in plain digits. The rule broken, or nothing.
std::optional<std::string> broken_answer_rule(std::string_view answer_line);

// No PIN setting of the store holds anything but a PIN record or nothing. The
// rule broken (with the setting), or nothing.
std::optional<std::string> plain_pin_in(const std::filesystem::path& database);

// Whatever requests came before, the store can still be shown and saved: the
// dossier list (with its computed figures), the client list, the movement list
// and the backup document all answer 200. The rule broken, or nothing.
std::optional<std::string> unreadable_store(const DatabaseLocator& locate, const CycleSettings& settings);

}  // namespace vora::fuzz
