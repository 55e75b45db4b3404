// The structured half of the fuzzer's mutations. Half of the time an input is
// read as request lines and one line is changed the way a hostile caller
// would: another route or method, an id at the 64-bit limits or not a number,
// a body member of every JSON type, huge, negative and NaN-like numbers,
// number-like texts, dangerous links, plain PINs, deep nesting, very long
// paths and texts, invalid UTF-8, a backup document full of wrong types. The
// other half is libFuzzer's own byte-level mutation.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/json_text_reader.hpp"

// Supplied by libFuzzer itself: it mutates the bytes in place and returns the new size, at most
// max_size.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

using json = nlohmann::json;

// Every random decision of the mutator goes through this one engine, so the same input and seed
// lead to the same mutation.
class Chooser {
 public:
  explicit Chooser(unsigned seed) : engine_(seed) {}
  // The distribution includes both its ends, hence count - 1. The count must be at least 1, since
  // 0 would wrap round to the largest size.
  std::size_t below(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine_); }
  bool one_in(std::size_t count) { return below(count) == 0; }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(N)];
  }

 private:
  std::minstd_rand engine_;
};

// Paths of every route, with {id} and {key} left to fill, and paths that
// almost match one.
constexpr const char* path_shapes[] = {
    "/api/settings/{key}", "/api/rental-clients", "/api/rental-movements", "/api/rentals",
    "/api/rental-clients/{id}", "/api/rentals/{id}", "/api/backup/rentals", "/api/rental-movements/{id}",
    "/api/settings", "/api/rentals/{id}/undo-last-change", "/api/rentals/{id}/payment", "/api/reset/all",
    "/api/restore/rentals", "/native/rentals/{id}/payment", "/native/native/rentals", "/api/rentals/",
    "/api/rentals/{id}/payment/payment", "/api/rentals/{id}/undo-last-change/undo-last-change",
    "/api/rental-movements?view=ids&types={key}&text={key}&date={key}&sort=client_asc",
    "/api/rental-movements?view=ids&types=moto,velo&sort=remaining_amount_desc",
    "/api/rental-movements?ids={id},{id},{id}", "/api/rental-movements?rental_id={id}", "/api/rentals?paid_today=1",
    "/api/reports/cash", "/api/reports/cash?from=2025-01-01&to=2025-03-31", "/api/reports/cash?from={key}&to={id}",
    "/api/reports/cash?from=0000-01-01&to=9999-12-31", "/api/reports/cash?from=2025-02-30&to=2024-01-01",
    "", "/", "?", "/api", "/api/settings/", "api/rentals",
};

// The long values sit on both sides of the signed 64-bit limits: ...807 still fits and ...808 does
// not, while on the negative side -...808 is the last that fits. The others test signs, leading
// zeros, blanks, a percent-encoded digit and a full-width digit.
constexpr const char* ids[] = {
    "1", "2", "3", "0", "-1", "+7", "007", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
    "-9223372036854775809", "99999999999999999999999", "abc", "12x", "", " 1", "1.5", "1e3", "%31", "１",
};

// Among the setting names are both PIN keys, an upper-case variant, an empty key, one with slashes
// and two percent-encoded ones.
constexpr const char* keys[] = {
    "rental_edit_password", "master_password", "rental_moto_rates", "rental_bike_rates", "rental_custom_tabs",
    "agency_name", "agency_logo", "", "x/native/y", "%FF%FE", "%C3%A9t%C3%A9", "moto", "RENTAL_EDIT_PASSWORD",
};

// Besides the usual methods come wrong letter case, a trailing blank, an empty text and a
// look-alike first letter outside ASCII.
constexpr const char* methods[] = {"GET", "POST", "PUT", "DELETE", "get", "Post", "PATCH", "", "pOsT", "ſet", "DELETE "};

// Every member a route reads from a body, and the members of a backup document.
constexpr const char* member_names[] = {
    "amount", "date", "note", "nom", "prenoms", "rental_type", "birth_date", "birth_place", "cin", "cin_date",
    "cin_place", "duplicata_date", "duplicata_place", "address", "phone", "pieces_json", "client_id", "name",
    "brand", "daily_rate", "type", "start_date", "end_date", "contract_days", "notes", "is_completed",
    "paid_days", "initial_remaining_days", "old_real_start_date", "confirm", "key", "value", "id",
    "rental_clients", "rentals", "rental_movements", "settings", "module", "version", "rental_id",
    "movement_date", "days_count", "remaining_days", "remaining_amount", "created_at",
};

// Views rather than C strings, because one entry holds a zero byte in its middle: its length of 3
// is given so that the text does not stop after the first letter.
constexpr std::string_view hostile_texts[] = {
    "", " ", "1e400", "-1e400", "1e308", "NaN", "nan", "Infinity", "-Infinity", "0x10", "1e999999999999999999",
    "+7", "-0", "12abc", "  12  ", "١٢", "１２", "8000", "-8000", "0.5", "2024-02-30", "0000-00-00",
    "9999-12-31", "2024-01-01", "2099-01-01", "APP_MODE=DAILY_SIMPLE", "APP_MODE=ONE_TIME|DEPART=2024-01-01",
    "TAKEOVER=1|DEPART=", "BACKUP_JSON:{\"id\":1,\"name\":\"x\",\"daily_rate\":\"1e400\"}", "BACKUP_JSON:[",
    "BACKUP_JSON:", "javascript:alert(1)", "data:text/html,<script>alert(1)</script>",
    "[{\"name\":\"a\",\"dataUrl\":\"javascript:alert(1)\"}]", "https://example.invalid/a.png",
    "<img src=x onerror=alert(1)>", "pbkdf2_sha256$", "pbkdf2_sha256$1000$AAAA$BBBB", "1234", "2749",
    "ENTDUXLHS IWLN", " ENTDUXLHS IWLN ", "entduxlhs iwln", "versement", "paiement_capitaux", "cloture",
    "modification", "creation", "moto", "velo", std::string_view("a\0b", 3), "\u00a0trim\u3000", "\u202Eevil", "Ár",
    "%", "|||", "DEPART=2024-13-45",
};

std::string long_text(Chooser& chooser) {
  // 1000 stands twice, so half of the draws are short and a quarter each take the two larger
  // sizes.
  static constexpr std::size_t lengths[] = {1000, 1000, 20000, 100000};
  const std::size_t length = chooser.pick(lengths);
  // One byte, picked at index 0 to 5, fills the whole text. A quote or a backslash doubles in size
  // when dumped, so 100000 of them take 200000 bytes on the line.
  return std::string(length, "a9[{\"\\é"[chooser.below(6)]);
}

json hostile_number(Chooser& chooser) {
  switch (chooser.below(14)) {
    case 0: return 0;
    // Written as a double because an integer zero has no sign to keep.
    case 1: return -0.0;
    case 2: return 1;
    case 3: return -1;
    case 4: return std::numeric_limits<std::int64_t>::max();
    case 5: return std::numeric_limits<std::int64_t>::min();
    case 6: return std::numeric_limits<std::uint64_t>::max();
    // One more than the largest signed 64-bit value, so it is stored as an unsigned number.
    case 7: return 9223372036854775808ULL;
    case 8: return 1.7976931348623157e308;
    case 9: return -1.7976931348623157e308;
    case 10: return 5e-324;
    // A whole number held as floating point, unlike the integer cases around it.
    case 11: return 12.0;
    case 12: return 8000;
    // Gives -50000 to 49999. The cast comes before the subtraction, which would otherwise wrap
    // round in the unsigned type.
    default: return static_cast<std::int64_t>(chooser.below(100000)) - 50000;
  }
}

// Values, objects and backup documents build one another, so two of the functions are declared
// ahead. The default depth may stand only here, not again at the definition.
json hostile_value(Chooser& chooser, int depth = 0);

json hostile_backup_document(Chooser& chooser, int depth);

json hostile_object(Chooser& chooser, int depth) {
  json object = json::object();
  const std::size_t members = chooser.below(6);
  // A name drawn twice overwrites its earlier value, so the object may end up with fewer members
  // than were drawn.
  for (std::size_t i = 0; i < members; ++i) object[chooser.pick(member_names)] = hostile_value(chooser, depth + 1);
  return object;
}

json hostile_value(Chooser& chooser, int depth) {
  // From depth 4 on only the first six cases remain, none of which recurses. Every recursive call
  // passes a greater depth, so the building ends.
  switch (chooser.below(depth > 3 ? 6 : 9)) {
    case 0: return nullptr;
    case 1: return chooser.one_in(2);
    case 2:
    // Shares its result with the case above, which gives numbers twice the chance of null or a
    // boolean.
    case 3: return hostile_number(chooser);
    case 4: return chooser.pick(hostile_texts);
    case 5: return chooser.one_in(8) ? json(long_text(chooser)) : json(chooser.pick(hostile_texts));
    case 6: return json::array({hostile_value(chooser, depth + 1)});
    case 7: return hostile_object(chooser, depth);
    default: return hostile_backup_document(chooser, depth + 1);
  }
}

// A backup document with elements of every kind, members of wrong types, ids
// at the limits and settings that try to plant plain PINs.
json hostile_backup_document(Chooser& chooser, int depth) {
  json document = {{"module", "rentals"}, {"version", 1}};
  for (const char* table : {"rental_clients", "rentals", "rental_movements"}) {
    // One table in five is not a list of rows at all but any hostile value, which may still happen
    // to be an array.
    if (chooser.one_in(5)) {
      document[table] = hostile_value(chooser, depth + 1);
      continue;
    }
    json rows = json::array();
    const std::size_t count = chooser.below(4);
    for (std::size_t i = 0; i < count; ++i) {
      json row = chooser.one_in(8) ? hostile_value(chooser, depth + 2) : hostile_object(chooser, depth + 2);
      // The type is tested first because indexing a number, text or array by a name throws. The
      // new id replaces one that hostile_object may have set.
      if (row.is_object() && chooser.one_in(2)) row["id"] = hostile_number(chooser);
      rows.push_back(std::move(row));
    }
    document[table] = std::move(rows);
  }
  json settings = json::array();
  const std::size_t count = chooser.below(4);
  for (std::size_t i = 0; i < count; ++i) {
    // Key and value are drawn independently, each from its list half of the time, so a PIN key can
    // meet a plain text such as "1234".
    settings.push_back({{"key", chooser.one_in(2) ? json(chooser.pick(keys)) : hostile_value(chooser, depth + 2)},
                        {"value", chooser.one_in(2) ? json(chooser.pick(hostile_texts)) : hostile_value(chooser, depth + 2)}});
  }
  document["settings"] = std::move(settings);
  return document;
}

std::string filled_path(Chooser& chooser) {
  std::string path = chooser.pick(path_shapes);
  // Each placeholder gets its own draw, so "ids={id},{id},{id}" may become "ids=1,-1,abc". The
  // loop ends because no entry of ids contains "{id}"; the same holds for the keys below.
  for (std::size_t at; (at = path.find("{id}")) != std::string::npos;) path.replace(at, 4, chooser.pick(ids));
  for (std::size_t at; (at = path.find("{key}")) != std::string::npos;) path.replace(at, 5, chooser.pick(keys));
  // The question mark is added even where the shape already has a query, which gives paths with
  // two of them.
  if (chooser.one_in(16)) path += "?" + std::string(chooser.pick(keys)) + "=" + chooser.pick(ids);
  // One path in forty grows by a single repeated character, 5000 times or, in a quarter of these
  // cases, 100000 times.
  if (chooser.one_in(40)) path += std::string(chooser.one_in(4) ? 100000 : 5000, "/9a%"[chooser.below(4)]);
  return path;
}

// A request that a route accepts, with a plausible body.
json valid_request(Chooser& chooser) {
  // The first two cases create a client and a dossier. Those for payment, change and undo draw
  // their id from the hostile list, so they can also name a dossier that is absent or an id that
  // is no number.
  switch (chooser.below(8)) {
    case 0:
      return {{"path", "/api/rental-clients"}, {"method", "POST"},
              {"body", {{"nom", "Rakoto"}, {"prenoms", "Jean"}, {"cin", "101 202"}, {"pieces_json", "[]"}}}};
    case 1:
      return {{"path", "/api/rentals"}, {"method", "POST"},
              {"body", {{"name", "Rakoto Jean"}, {"brand", "Honda"}, {"daily_rate", 8000}, {"type", "moto"},
                        {"start_date", "2025-02-01"}, {"end_date", "2025-03-31"}, {"contract_days", 50},
                        {"notes", chooser.one_in(2) ? "APP_MODE=DAILY_SIMPLE" : "APP_MODE=ONE_TIME"}}}};
    case 2:
      return {{"path", "/api/rentals/" + std::string(chooser.pick(ids)) + "/payment"}, {"method", "POST"},
              {"body", {{"amount", 16000}, {"date", "2025-03-01"}, {"note", ""}}}};
    case 3:
      return {{"path", "/api/rentals/" + std::string(chooser.pick(ids))}, {"method", "PUT"},
              {"body", {{"name", "Rabe"}, {"brand", "Vélo"}, {"daily_rate", 4000}, {"type", "velo"},
                        {"start_date", "2025-01-06"}, {"contract_days", 30}, {"is_completed", 0}}}};
    case 4:
      // The value is fixed while the key varies, so a plain PIN is sent to both PIN settings as
      // well as to ordinary ones.
      return {{"path", "/api/settings"}, {"method", "POST"}, {"body", {{"key", chooser.pick(keys)}, {"value", "1234"}}}};
    case 5: return {{"path", "/api/restore/rentals"}, {"method", "POST"}, {"body", hostile_backup_document(chooser, 0)}};
    case 6: return {{"path", "/api/rentals/" + std::string(chooser.pick(ids)) + "/undo-last-change"}, {"method", "POST"}};
    default: return {{"path", filled_path(chooser)}, {"method", chooser.pick(methods)}};
  }
}

json& body_object(json& request) {
  // Indexing adds a null body when there is none; a body of any type but object is then dropped,
  // so the caller can set a member by name. The request itself must be an object.
  json& body = request["body"];
  if (!body.is_object()) body = json::object();
  return body;
}

// "[[[…]]]" or {"a":{"a":…}} nested `depth` times, as text: values that deep
// are never built here, only the parser under test sees them.
std::string nested_text(Chooser& chooser, std::size_t depth) {
  // Two thirds of the texts nest arrays and the rest objects: a depth of 2 gives [[0]] or
  // {"a":{"a":0}}, with "x" in place of 0 half of the time.
  const bool arrays = !chooser.one_in(3);
  std::string text;
  text.reserve(depth * (arrays ? 2 : 7));
  for (std::size_t i = 0; i < depth; ++i) text += arrays ? "[" : "{\"a\":";
  text += chooser.one_in(2) ? "0" : "\"x\"";
  for (std::size_t i = 0; i < depth; ++i) text += arrays ? "]" : "}";
  return text;
}

// The indent of -1 keeps the output on one line, and line breaks within texts are escaped, so a
// dumped request stays a single request line. Invalid UTF-8 is replaced, where the default handler
// would throw.
std::string dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// One structured change of a request; deep nesting and raw bytes are changes of
// its text, the others of its value.
std::string mutated_request_line(Chooser& chooser, json request) {
  // One to three changes are planned, but the two that edit the text return at once: after them
  // there is no JSON value left to change.
  const std::size_t changes = 1 + chooser.below(3);
  for (std::size_t i = 0; i < changes; ++i) {
    switch (chooser.below(12)) {
      case 0: request["path"] = filled_path(chooser); break;
      case 1: request["method"] = chooser.pick(methods); break;
      case 2:
      case 3:
      case 4: body_object(request)[chooser.pick(member_names)] = hostile_value(chooser); break;
      case 5: request["body"] = hostile_value(chooser); break;
      // Puts a backup document under whatever path the request has, not only under the restore
      // route.
      case 6: request["body"] = hostile_backup_document(chooser, 0); break;
      case 7:  // a restore body may be the text of a document
        // The present body is dumped to text before it is overwritten. If the change is drawn
        // twice, the body becomes a text that holds a quoted text.
        request["body"] = dumped(request.contains("body") ? request["body"] : hostile_backup_document(chooser, 0));
        break;
      // Half of the draws remove the path, a quarter the method and a quarter the body. Erasing a
      // member that is absent does nothing.
      case 8: request.erase(chooser.one_in(2) ? "path" : (chooser.one_in(2) ? "method" : "body")); break;
      case 9: request[chooser.one_in(2) ? "path" : "method"] = hostile_value(chooser); break;
      case 10: {
        static constexpr std::size_t depths[] = {2, 50, 999, 1000, 1001, 5000, 50000};
        const std::string nested = nested_text(chooser, chooser.pick(depths));
        request["body"] = "\x01nested\x01";
        std::string text = dumped(request);
        const std::string marker = "\"\\u0001nested\\u0001\"";
        // The marker includes the quotes around the text, so the nesting replaces the whole JSON
        // string and is read as structure rather than as characters.
        if (const std::size_t at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), nested);
        return text;
      }
      default: {  // invalid UTF-8 inside a text of the line
        std::string text = dumped(request);
        static constexpr const char* bytes[] = {"\xff", "\xc3", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf", "\x80"};
        // The search starts at a random position, and a dumped object has at least its two braces,
        // so the range is never empty. The quote found may open or close a text; with none left,
        // the line stays as dumped.
        const std::size_t quote = text.find('"', chooser.below(text.size()));
        // The bytes go in after the dump, which would have replaced them with a valid character.
        if (quote != std::string::npos) text.insert(quote + 1, chooser.pick(bytes));
        return text;
      }
    }
  }
  return dumped(request);
}

std::vector<std::string> split_lines(std::string_view input) {
  std::vector<std::string> lines;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    lines.emplace_back(input.substr(0, end));
    // A line break at the end adds no empty line, but one in the middle does: "a\n\nb" gives "a",
    // "" and "b", while "a\n" gives just "a".
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  return lines;
}

std::string structured_mutation(std::string_view input, Chooser& chooser) {
  std::vector<std::string> lines = split_lines(input);
  // An empty input must receive a request here, because the draw of a line below needs at least
  // one. Otherwise one input in six gains a request at any position, including after the last
  // line.
  if (lines.empty() || chooser.one_in(6)) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(chooser.below(lines.size() + 1)),
                 dumped(valid_request(chooser)));
  }
  const std::size_t chosen = chooser.below(lines.size());
  switch (chooser.below(10)) {
    case 0: lines.push_back(lines[chosen]); break;               // the same request again
    // The last remaining line is kept, so this case never empties the input.
    case 1: if (lines.size() > 1) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(chosen)); break;
    default: {
      auto request = vora::store::read_json_text(lines[chosen]);
      // A line that is not a JSON object gives way to a new request, so the changes below have
      // named members to work on.
      json value = request && request->is_object() ? std::move(*request) : valid_request(chooser);
      lines[chosen] = mutated_request_line(chooser, std::move(value));
    }
  }
  std::string output;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Breaks stand only between lines, matching split_lines.
    if (i > 0) output += '\n';
    output += lines[i];
  }
  return output;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  Chooser chooser(seed);
  // This draw comes from the same seeded engine, so the choice between the two halves can be
  // repeated as well.
  if (chooser.one_in(2)) return LLVMFuzzerMutate(data, size, max_size);
  const std::string mutated = structured_mutation(std::string_view(reinterpret_cast<const char*>(data), size), chooser);
  // The buffer holds only max_size bytes. The mutation was built in a separate string, so data is
  // still the original input and can go to the byte-level mutator instead of being cut short.
  if (mutated.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
  std::memcpy(data, mutated.data(), mutated.size());
  return mutated.size();
}
