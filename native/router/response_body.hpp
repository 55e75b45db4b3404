#pragma once
// The body of an answer: a JSON value, or the JSON text of a value already
// written (large record lists are written straight to text, never built as a
// value). Either way the answer carries the same JSON. A body is handed on,
// never copied: the type can only be moved.

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace vora {

class ResponseBody {
 public:
  ResponseBody(nlohmann::json value = nullptr) : content_(std::move(value)) {}  // NOLINT: a value is a body
  // A body already written as compact JSON text, exactly as nlohmann would dump it.
  static ResponseBody written(std::string json_text);

  ResponseBody(ResponseBody&&) noexcept = default;
  ResponseBody& operator=(ResponseBody&&) noexcept = default;
  ResponseBody(const ResponseBody&) = delete;
  ResponseBody& operator=(const ResponseBody&) = delete;

  bool is_written() const { return std::holds_alternative<WrittenText>(content_); }
  // The body as a JSON value; a written body is parsed back (for tests and
  // for callers that must look inside it).
  nlohmann::json value() const;
  // Appends the compact JSON text of the body (invalid UTF-8 replaced by U+FFFD).
  void append_text(std::string& out) const;
  // The compact JSON text, taking over a written body's text without copying it.
  std::string take_text() &&;

 private:
  struct WrittenText {
    std::string text;
  };
  explicit ResponseBody(WrittenText text) : content_(std::move(text)) {}
  std::variant<nlohmann::json, WrittenText> content_;
};

}  // namespace vora
