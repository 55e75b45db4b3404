#include "store/json_text_reader.hpp"

namespace vora::store {

namespace {

// Builds the value like the library's own DOM reader, but keeps the message of
// a parse error instead of throwing it.
class DomReaderKeepingMessage : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  explicit DomReaderKeepingMessage(nlohmann::json& result) : json_sax_dom_parser(result, false) {}

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    message = error.what();
    return false;
  }

  std::string message;
};

}  // namespace

std::expected<nlohmann::json, std::string> parse_json_text(std::string_view text) {
  nlohmann::json result;
  DomReaderKeepingMessage reader(result);
  const bool parsed = nlohmann::json::sax_parse(text, &reader);
  if (!parsed || !reader.message.empty()) {
    return std::unexpected(reader.message.empty() ? std::string("texte JSON illisible") : reader.message);
  }
  return result;
}

}  // namespace vora::store
