/*
 * Checks what must stay true after a request: the form of the answer line, the PIN settings in the
 * database and the readability of the store. Each check returns the text of the first broken rule
 * it meets, or nothing. The first works on the answer text alone, the second opens the file
 * directly, and the third sends requests through the normal cycle. They share no state, so a
 * caller can run them in whatever order it likes.
 */
#include "answer_rules.hpp"

#include <cstdint>

#include "store/database.hpp"
#include "store/json_text_reader.hpp"
#include "store/pin_record.hpp"

namespace vora::fuzz {

namespace {

using json = nlohmann::json;

// The presence test must come before the indexing, because operator[] on a const JSON object
// requires the member to exist. The size test rejects a text accompanied by anything else.
bool is_single_text(const json& answer, const char* member) {
  return answer.size() == 1 && answer.contains(member) && answer[member].is_string() &&
         !answer[member].get_ref<const std::string&>().empty();
}

bool is_known_status(const json& status) {
  // A negative, fractional or textual status is turned away here, before the conversion to an
  // unsigned number.
  if (!status.is_number_unsigned()) return false;
  const auto code = status.get<std::uint64_t>();
  return code == 200 || code == 400 || code == 404 || code == 409;
}

bool is_error_body(const json& body) {
  return body.is_object() && body.size() == 1 && body.contains("error") && body["error"].is_string() &&
         !body["error"].get_ref<const std::string&>().empty();
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "… : 1234 Ar." or "… : +1234 Ar.": what stands before " Ar." is a blank or
// a sign, then digits.
bool amounts_in_plain_digits(std::string_view message) {
  // In "Total : 1234 Ar." the scan steps back from the blank before "Ar." over 4, 3, 2 and 1, then
  // finds a blank, which is accepted. In "12.5 Ar." it stops at the point, and the rule is broken.
  // The search resumes four characters on, the length of " Ar.".
  for (std::size_t at = message.find(" Ar."); at != std::string_view::npos; at = message.find(" Ar.", at + 4)) {
    std::size_t begin = at;
    while (begin > 0 && is_digit(message[begin - 1])) --begin;
    // Either no digit precedes the unit or the number opens the message; the second test also
    // keeps message[begin - 1] within bounds.
    if (begin == at || begin == 0) return false;
    const char before = message[begin - 1];
    if (before != ' ' && before != '+' && before != '-') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> broken_answer_rule(std::string_view answer_line) {
  if (answer_line.find('\n') != std::string_view::npos) return "an answer is one line";
  const auto answer = store::read_json_text(answer_line);
  if (!answer) return "an answer is valid JSON (" + answer.error().message + ")";
  if (!answer->is_object()) return "an answer is an object";
  // These one-member forms are settled first, since everything below expects exactly a body and a
  // status.
  if (is_single_text(*answer, "refused") || is_single_text(*answer, "failure")) return std::nullopt;
  if (answer->size() != 2 || !answer->contains("body") || !answer->contains("status"))
    return "an answer is a response, a failure or a refusal";
  const json& status = (*answer)["status"];
  const json& body = (*answer)["body"];
  if (!is_known_status(status)) return "the status is 200, 400, 404 or 409";
  // The body of a 200 answer is free in form; only a text member named message is looked at
  // further.
  if (status != 200 && !is_error_body(body)) return "an error answer holds one French message";
  if (body.is_object() && body.contains("message") && body["message"].is_string() &&
      !amounts_in_plain_digits(body["message"].get_ref<const std::string&>()))
    return "the amounts of a message are written in plain digits";
  return std::nullopt;
}

std::optional<std::string> plain_pin_in(const std::filesystem::path& database) {
  auto db = store::open_store(database);
  // A store that cannot be opened breaks a rule in itself, whereas a failed prepare below does
  // not.
  if (!db) return "the store opens after a request (" + db.error() + ")";
  auto statement = db->prepare("SELECT key, value FROM settings WHERE key IN (?1, ?2)");
  if (!statement) return std::nullopt;  // a store without its settings table: the next request makes it again
  statement->bind(1, store::master_password_key).bind(2, store::edit_password_key);
  while (true) {
    const auto row = statement->step();
    // A failed step and the end of the rows both finish the scan with no broken rule.
    if (!row || !*row) return std::nullopt;
    if (statement->column_type(1) == SQLITE_NULL) continue;
    const std::string value = statement->column_text(1);
    // NULL and empty values pass; any other value must have the form of a PIN record.
    if (!value.empty() && !store::is_pin_record(value))
      return "no plain PIN in the store (" + statement->column_text(0) + " holds " + value + ")";
  }
}

std::optional<std::string> unreadable_store(const DatabaseLocator& locate, const CycleSettings& settings) {
  for (const char* path : {"/api/rentals", "/api/rental-clients", "/api/rental-movements", "/api/backup/rentals"}) {
    // A failure without a response and a response other than 200 are reported apart, each with the
    // path that caused it.
    const auto outcome = native_data_request(locate, NativeRequest{path}, settings);
    if (!outcome) return std::string("the store can still be read: GET ") + path + " failed (" + outcome.error() + ")";
    if (outcome->status != 200) return std::string("the store can still be read: GET ") + path + " answered " +
                                       std::to_string(outcome->status);
  }
  return std::nullopt;
}

}  // namespace vora::fuzz
