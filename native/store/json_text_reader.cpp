#include "store/json_text_reader.hpp"

namespace vora::store {

namespace {

// Builds the value like the library's own DOM reader, but keeps the message of
// a parse error instead of throwing it, and stops as soon as the nesting goes
// deeper than the limit (before the value holds that level).
class BoundedDomReader : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
  using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

 public:
  explicit BoundedDomReader(nlohmann::json& result) : Base(result, false) {}

  bool start_object(std::size_t length) { return enter() && Base::start_object(length); }
  bool start_array(std::size_t length) { return enter() && Base::start_array(length); }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    message = error.what();
    return false;
  }

  bool too_deep = false;
  std::string message;

 private:
  bool enter() {
    if (++depth_ <= json_nesting_limit) return true;
    too_deep = true;
    return false;
  }

  std::size_t depth_ = 0;
};

}  // namespace

std::string too_deep_message() {
  return "JSON imbriqué sur plus de " + std::to_string(json_nesting_limit) + " niveaux";
}

std::expected<nlohmann::json, JsonTextError> read_json_text(std::string_view text) {
  nlohmann::json result;
  BoundedDomReader reader(result);
  const bool parsed = nlohmann::json::sax_parse(text, &reader);
  if (reader.too_deep) return std::unexpected(JsonTextError{JsonTextFault::too_deep, too_deep_message()});
  if (!parsed || !reader.message.empty()) {
    return std::unexpected(JsonTextError{JsonTextFault::unreadable,
                                         reader.message.empty() ? std::string("texte JSON illisible") : reader.message});
  }
  return result;
}

std::expected<nlohmann::json, std::string> parse_json_text(std::string_view text) {
  auto value = read_json_text(text);
  if (!value) return std::unexpected(std::move(value.error().message));
  return std::move(*value);
}

}  // namespace vora::store
