#pragma once
// One request line of the command-line tool: the JSON text of a request
// object in, one answer line out.

#include <string>
#include <string_view>

#include "router/request_cycle.hpp"

namespace vora {

// The answer line of one request line:
//   {"body":...,"status":N}    the route's answer (success or error answer)
//   {"failure":"message"}      a command failure (the store's message)
//   {"refused":"message"}      a line that holds no valid request (not JSON,
//                              nested too deeply, or not a request object)
// Every line is compact JSON, valid UTF-8, and never holds a line break.
std::string answer_request_line(std::string_view line, const DatabaseLocator& locate, const CycleSettings& settings);

}  // namespace vora
