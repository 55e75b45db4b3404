/*
 * Holds an answer's body in one of two forms and gives it back as a value or as text, converting
 * only when the form asked for is not the one held.
 */
#include "router/response_body.hpp"

namespace vora {

namespace {

std::string dumped(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// The text is taken without being parsed, so the caller must supply complete JSON.
ResponseBody ResponseBody::written(std::string json_text) { return ResponseBody(WrittenText{std::move(json_text)}); }

nlohmann::json ResponseBody::value() const {
  if (const auto* written = std::get_if<WrittenText>(&content_)) {
    // With exceptions off, text that is not JSON gives a discarded value instead of a throw.
    return nlohmann::json::parse(written->text, nullptr, false);
  }
  return std::get<nlohmann::json>(content_);
}

void ResponseBody::append_text(std::string& out) const {
  if (const auto* written = std::get_if<WrittenText>(&content_)) {
    out += written->text;
  } else {
    out += dumped(std::get<nlohmann::json>(content_));
  }
}

std::string ResponseBody::take_text() && {
  if (auto* written = std::get_if<WrittenText>(&content_)) return std::move(written->text);
  return dumped(std::get<nlohmann::json>(content_));
}

}  // namespace vora
