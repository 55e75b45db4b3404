/*
 * Carries one line of text through parsing, request reading and the request cycle, and turns the
 * result of whichever stage ends it into one answer line.
 */
#include "router/request_line.hpp"

#include "store/json_text_reader.hpp"

namespace vora {

namespace {

// {"refused": ...} or {"failure": ...}
std::string message_line(std::string_view kind, const std::string& message) {
  // Replacing invalid UTF-8 matters here: nlohmann's default handler would throw on a message
  // holding such bytes.
  return json{{kind, message}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string refusal_of(const store::JsonTextError& error) {
  // Text nested too deeply keeps the reader's own message; other faults share one general text.
  if (error.fault == store::JsonTextFault::too_deep) return "requête invalide : " + error.message;
  return "requête invalide : ce n’est pas du JSON";
}

}  // namespace

std::string answer_request_line(std::string_view line, const DatabaseLocator& locate, const CycleSettings& settings) {
  const auto parsed = store::read_json_text(line);
  if (!parsed) return message_line("refused", refusal_of(parsed.error()));
  const auto request = read_native_request(*parsed);
  if (!request) return message_line("refused", request.error());
  auto outcome = native_data_request(locate, *request, settings);
  if (!outcome) return message_line("failure", outcome.error());
  return response_text(std::move(*outcome));
}

}  // namespace vora
