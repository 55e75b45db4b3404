#pragma once
// The one native command's argument and answer, and the three outcomes of a
// call: a success answer, an error answer (both NativeResponse) or a command
// failure (the store's own message).

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "router/response_body.hpp"

namespace vora {

using json = nlohmann::json;

struct NativeRequest {
  std::string path;
  std::string method = "GET";
  json body = nullptr;
};

struct NativeResponse {
  std::uint16_t status = 200;
  ResponseBody body;
};

// A response, or the command failure's text.
using CommandOutcome = std::expected<NativeResponse, std::string>;

// Reads a request object as the shell receives it. Members other than path,
// method and body are ignored; a missing path, or a path or method that is not
// a text, is refused with a message.
std::expected<NativeRequest, std::string> read_native_request(const json& value);

// The answer line {"body":...,"status":N}: compact JSON text, exactly as
// nlohmann dumps response_json(response) with invalid UTF-8 replaced. The
// rvalue form reuses a written body's text instead of copying it.
std::string response_text(const NativeResponse& response);
std::string response_text(NativeResponse&& response);

// {"body": ..., "status": N} as a JSON value (a written body is parsed back).
json response_json(const NativeResponse& response);

// Answer builders used by every handler.
inline CommandOutcome success(ResponseBody body) { return NativeResponse{200, std::move(body)}; }
inline CommandOutcome success(json body) { return success(ResponseBody(std::move(body))); }
inline CommandOutcome success_true() { return success(json{{"success", true}}); }
inline CommandOutcome error_answer(std::uint16_t status, std::string_view message) {
  return NativeResponse{status, json{{"error", std::string(message)}}};
}
inline CommandOutcome command_failure(std::string message) { return std::unexpected(std::move(message)); }

}  // namespace vora
