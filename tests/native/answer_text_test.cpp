// Lists and the backup document written straight to JSON text: byte for byte
// the text nlohmann dumps for the same value built as a JSON DOM, on rows that
// make writing JSON hard, with the same read failures; and the answer line.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ledger/dossier_figures.hpp"
#include "ledger/payment_totals.hpp"
#include "router/request_cycle.hpp"
#include "store/backup_document.hpp"
#include "store/json_text_writer.hpp"
#include "store/record_forms.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// The reference text: compact, with non-ASCII characters left as they are and ill-formed UTF-8
// replaced by U+FFFD. With nlohmann's default handler the ill-formed texts would throw instead.
std::string dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string written_string(std::string_view text) {
  std::string out;
  store::append_json_string(out, text);
  return out;
}

std::string written_real(double value) {
  std::string out;
  store::append_json_real(out, value);
  return out;
}

// Shows random bytes that may not print in a failure message, as "c3 28 " for two bytes.
std::string hex_bytes(std::string_view text) {
  std::string hex;
  for (const char c : text) {
    // Two digits, a space and the closing zero fill the four bytes. Without the cast below, a
    // negative char would widen to ffffffc3 and be cut to its first three digits.
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned char>(c));
    hex += byte;
  }
  return hex;
}

// Texts that exercise every escaping rule, and ill-formed UTF-8 of every kind.
const std::vector<std::string>& tricky_texts() {
  // Built once and kept for the life of the process, so the returned reference stays valid. The
  // text with a zero byte is given its length, 15, because a plain literal would end after "nul ".
  static const std::vector<std::string> texts = {
      "",
      "Rakoto Jean",
      "Création du dossier location — réglé ✓ 🚲 ñ",
      "guillemet \" barre \\ oblique /",
      std::string("nul \0 au milieu", 15),
      "\b\t\n\f\r\x01\x1f\x7f",
      "\xC3",                  // truncated at the end
      "\xFF\xFE ok",           // bytes that never start a sequence
      "a\xE2\x82z",            // truncated in the middle
      "\xC0\xAF",              // overlong
      "\xE0\x80\xAF",          // overlong, three bytes
      "\xED\xA0\x80",          // surrogate
      "\xF4\x90\x80\x80",      // above U+10FFFF
      "\xF0\x9F\x9A",          // truncated four-byte sequence at the end
      "\x80\x80 suite",        // lone continuation bytes
      "é\xC3(\xE2\x82\xAC",    // valid, invalid, valid
  };
  return texts;
}

TEST(JsonTextWriter, StringsAreWrittenExactlyAsNlohmannDumpsThem) {
  for (const std::string& text : tricky_texts()) EXPECT_EQ(written_string(text), dumped(json(text))) << text;

  // Random byte strings biased toward the bytes that matter.
  std::mt19937 random(20250301);
  // The explicit length 6 covers the ASCII bytes. The others include UTF-8 lead bytes and the
  // limits of what may follow them: after E0 only A0 to BF is valid, after ED only 80 to 9F, after
  // F0 only 90 to BF, after F4 only 80 to 8F.
  const std::string alphabet = std::string("a\"\\\n\x01\x7f", 6) + "\xC2\xC3\xDF\xE0\xE2\xED\xEF\xF0\xF4\xF5\x80\x8F\x90\x9F\xA0\xBF\xFF";
  for (int round = 0; round < 20000; ++round) {
    // Lengths run from 0 to 8, room for two four-byte sequences or for one cut short by the end.
    std::string text(random() % 9, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    // ASSERT stops at the first mismatch instead of reporting thousands, and the fixed seed brings
    // the same strings back on the next run.
    ASSERT_EQ(written_string(text), dumped(json(text))) << hex_bytes(text);
  }
}

TEST(JsonTextWriter, RealsAreWrittenExactlyAsNlohmannDumpsThem) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // The values sit where formatting changes: 0.0001 is written out but 0.00001 becomes 1e-05, and
  // 9007199254740993 is 2^53 + 1, which a double rounds to an even neighbour. Infinities and NaN
  // have no JSON form and are dumped as null.
  const double cases[] = {0.0, -0.0, 5000.0, -5000.0, 0.1, 1.0 / 3.0, 16000.5, 1e15, 1e16, 123456789012345678.0,
                          0.0001, 0.00001, 1e300, std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                          9007199254740993.0, inf, -inf, std::numeric_limits<double>::quiet_NaN()};
  for (const double value : cases) EXPECT_EQ(written_real(value), dumped(json(value))) << value;

  std::mt19937_64 random(7);
  for (int round = 0; round < 20000; ++round) {
    // Random bits rather than random amounts reach every exponent. One pattern in 2048 is an
    // infinity or a NaN, so about ten of the 20000 rounds test those too.
    const double value = std::bit_cast<double>(random());
    ASSERT_EQ(written_real(value), dumped(json(value))) << value;
  }
  // Literal texts hold the format in place independently of nlohmann: a whole real keeps its ".0",
  // which tells it from the integer 5000.
  EXPECT_EQ(written_real(5000), "5000.0");
  EXPECT_EQ(written_real(inf), "null");
}

TEST(JsonTextWriter, IntegersAreWrittenInDecimal) {
  // The smallest value has no positive counterpart in 64 bits, so a writer that negated it before
  // taking its digits would overflow.
  for (const std::int64_t value : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()}) {
    std::string out;
    store::append_json_integer(out, value);
    EXPECT_EQ(out, dumped(json(value)));
  }
}

// A store with rows that are hard to write: every tricky text in every text
// column, NULLs wherever allowed, huge integers, REALs whole and fractional,
// negative zero, huge and infinite amounts.
class AnswerText : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto db = store_.open();
    auto client = db.prepare(
        "INSERT INTO rental_clients (rental_type, nom, prenoms, birth_date, address, pieces_json, created_at) "
        "VALUES (?1, ?2, ?3, ?4, NULL, ?5, ?6)");
    auto dossier = db.prepare(
        "INSERT INTO rentals (client_id, name, brand, daily_rate, type, start_date, end_date, contract_days, "
        "paid_days, notes, is_completed, created_at) VALUES (?1, ?2, ?3, ?4, 'moto', ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
    // half-filled store.
    ASSERT_TRUE(client && dossier);
    const auto& texts = tricky_texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string& text = texts[i];
      // Three places further on, wrapping round: with 16 texts, row 14 pairs with text 1. Columns
      // side by side thus hold different texts, and a mix-up between them shows.
      const std::string& other = texts[(i + 3) % texts.size()];
      // SQLite refuses new bindings on a statement that has been stepped and not reset. A reset
      // keeps the old values, so every parameter is bound again on each round.
      sqlite3_reset(client->raw());
      ASSERT_TRUE(client->bind(1, text).bind(2, other).bind(3, text).bind(4, other).bind(5, text).bind(6, other).run());
      sqlite3_reset(dossier->raw());
      dossier->bind(1, static_cast<std::int64_t>(i)).bind(2, text).bind(3, other);
      // Rows 0, 4, 8 and 12 carry the largest 64-bit rate, the others 8000 plus the row number;
      // paid_days below starts from the opposite end of the range.
      dossier->bind(4, i % 4 == 0 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(8000 + i));
      dossier->bind(5, i % 2 ? "2025-02-01" : "2025-03-01").bind(6, i % 3 ? "2025-04-01" : "");
      // A second binding replaces the first, so rows 0, 5, 10 and 15 end up with a NULL end date
      // whatever the line above gave them.
      if (i % 5 == 0) dossier->bind_null(6);
      if (i % 5 == 1) dossier->bind_null(7); else dossier->bind(7, static_cast<std::int64_t>(i * 7));
      dossier->bind(8, std::numeric_limits<std::int64_t>::min() + static_cast<std::int64_t>(i));
      // Odd rows have no notes, rows 2, 6, 10 and 14 take the tricky text, and multiples of four
      // the APP_MODE note.
      if (i % 2) dossier->bind_null(9); else dossier->bind(9, i % 4 ? text : "APP_MODE=DAILY_SIMPLE");
      dossier->bind(10, static_cast<std::int64_t>(i % 2));
      // Rows with a NULL created_at tie in the list's order, which then rests on the id.
      if (i % 3 == 0) dossier->bind_null(11); else dossier->bind(11, text);
      ASSERT_TRUE(dossier->run());
    }
    // Casting a blob to TEXT puts ill-formed UTF-8 into a text column, as SQLite does not check
    // it. 9e999 is beyond a double and is read as infinity. Dossier 2 receives 1e308 twice: the
    // sum passes the largest double, about 1.8e308, so its payment total is infinite although each
    // amount is finite.
    store_.execute(R"sql(
      INSERT INTO rental_movements (rental_id, client_name, rental_type, movement_date, type, amount, days_count,
                                    remaining_days, remaining_amount, note, created_at) VALUES
        (1, CAST(x'52616bc3' AS TEXT), NULL, '2025-03-01', 'versement', 5000, 2, 9223372036854775807, 1e16, NULL, NULL),
        (1, 'é"\', 'moto', '2025-03-01', 'versement', 0.1, -9223372036854775808, 0, -0.0, CAST(x'ff00fe' AS TEXT), ''),
        (2, CAST(x'eda080' AS TEXT), 'moto', '2025-02-28', 'paiement_capitaux', 1e308, NULL, NULL, NULL,
         char(1, 9, 10, 13, 31, 127), '2025-02-28 08:00:00'),
        (2, 'b', 'moto', '2025-02-28', 'versement', 1e308, 0, 0, 9e999, '🚲', NULL),
        (3, 'c', 'moto', '2025-02-27', 'versement', 123456789012345678, 1, 1, 0.0001, NULL, NULL),
        (NULL, 'd', NULL, '2025-02-27', 'creation', NULL, 1, 1, -9e999, 'x', NULL),
        (4, 'e', 'velo', '2025-02-26', 'versement', 16000.5, 1, 1, 1e-5, NULL, NULL),
        (4, 'f', 'velo', '2025-02-26', 'versement', -0.0, 1, 1, 4.9e-324, NULL, NULL)
    )sql");
    // OR REPLACE overwrites a key that the initialised store may already hold.
    store_.execute("INSERT OR REPLACE INTO settings (key, value) VALUES ('rental_note', CAST(x'41c328' AS TEXT)), "
                   "('agency_name', 'Vora \"Location\"\n'), ('agency_empty', NULL)");
  }

  // The answer of a route as the core gives it, on an open connection.
  NativeResponse routed(const store::Database& db, std::string_view path) const {
    // dossier_list_dom computes its figures for 2025-03-01, so the day in default_now must be the
    // same one for the two texts to agree.
    auto clock = store::LocalClock::fixed_at(std::string(default_now));
    CycleSettings settings;
    settings.clock = *clock;
    auto outcome = route_request(db, NativeRequest{std::string(path), "GET", nullptr}, settings);
    EXPECT_TRUE(outcome.has_value()) << outcome.error();
    EXPECT_EQ(outcome->status, 200);
    // A body still held as a DOM would be dumped by nlohmann and so compared with itself; this
    // check shows that the direct writer was at work.
    EXPECT_TRUE(outcome->body.is_written()) << path;
    return std::move(*outcome);
  }

  static std::string body_text(NativeResponse response) { return std::move(response.body).take_text(); }

  // The listed dossiers built as a DOM: each record with its figures.
  static json dossier_list_dom(const store::Database& db) {
    // The order must repeat the route's own, since the texts are compared byte for byte.
    auto dossiers = store::record_list(db, "SELECT * FROM rentals ORDER BY is_completed ASC, created_at DESC, id DESC",
                                       store::dossier_form());
    EXPECT_TRUE(dossiers.has_value());
    const auto totals = ledger::all_payment_totals(db);
    for (json& dossier : *dossiers) {
      const auto total = totals.find(dossier["id"].get<std::int64_t>());
      // A dossier without payments has no entry in the totals and counts as 0.0.
      dossier = ledger::dossier_with_figures(dossier, total == totals.end() ? 0.0 : total->second, "2025-03-01");
      dossier["deposit_held"] = 0;  // these stores hold no deposit
    }
    return *dossiers;
  }

  static void expect_same_json(const std::string& text, const json& dom) {
    const std::string expected = dumped(dom);
    EXPECT_EQ(text, expected);
    const json parsed = json::parse(text, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << text;
    // The text is compared with the parsed dump and not with the DOM itself, which still holds the
    // ill-formed bytes and infinities that dumping turns into U+FFFD and null.
    EXPECT_EQ(parsed, json::parse(expected));
  }

  // GoogleTest builds a new fixture for each test, so each one has its own store, filled again by
  // SetUp.
  TempStore store_;
};

TEST_F(AnswerText, ListsAreTheTextOfTheirDom) {
  const auto db = store_.open();
  expect_same_json(body_text(routed(db, "/api/rental-movements")),
                   *store::record_list(db, "SELECT * FROM rental_movements ORDER BY movement_date DESC, id DESC",
                                       store::movement_form()));
  expect_same_json(body_text(routed(db, "/api/rental-clients")),
                   *store::record_list(db, "SELECT * FROM rental_clients ORDER BY created_at DESC, id DESC",
                                       store::client_form()));
  const json dossiers = dossier_list_dom(db);
  expect_same_json(body_text(routed(db, "/api/rentals")), dossiers);
  // Shows that the comparison above did not succeed on two empty lists.
  ASSERT_EQ(dossiers.size(), tricky_texts().size());
  // is_null holds for a true null only, not for an infinite number that would merely be dumped as
  // null, so the figures must hold null before any text is written.
  EXPECT_TRUE(std::ranges::any_of(dossiers, [](const json& d) { return d["paid_amount"].is_null(); }))
      << "an infinite payment total is written as null";
}

TEST_F(AnswerText, BackupDocumentIsTheTextOfItsDom) {
  const auto db = store_.open();
  const auto dom = store::read_backup_document(db);
  ASSERT_TRUE(dom.has_value()) << dom.error();
  expect_same_json(body_text(routed(db, "/api/backup/rentals")), *dom);
  // The whole object is compared, so a missing value, an empty text or a second entry for the key
  // would all fail.
  EXPECT_TRUE(std::ranges::count((*dom)["settings"], json({{"key", "agency_empty"}, {"value", nullptr}})) == 1)
      << "a NULL setting travels as null";
}

TEST_F(AnswerText, AnswerLineIsTheDumpOfTheResponseObject) {
  const auto db = store_.open();
  NativeResponse written = routed(db, "/api/rental-movements");
  const std::string line = response_text(written);
  EXPECT_EQ(line, dumped(response_json(written)));
  // The same response is rendered from a constant reference or a movable value, and both must give
  // one text. The moving call comes last because written cannot be relied on after it.
  EXPECT_EQ(response_text(std::move(written)), line);

  // The path ends in a control character and a cut-off UTF-8 sequence, so an error body too has
  // one byte to escape and one to replace.
  const NativeResponse error = *error_answer(404, "Route native inconnue: GET /x\x01\xC3");
  EXPECT_EQ(response_text(error), dumped(response_json(error)));
  EXPECT_EQ(response_text(NativeResponse{200, json{{"success", true}}}), R"({"body":{"success":true},"status":200})");
}

// Ids follow the order of insertion from 1, and the cases below rely on it: movement 4 is the
// payment of 2000 on dossier 2, and client 2 is Rabe Marie.
constexpr std::string_view plain_rows = R"sql(
  INSERT INTO rental_clients (rental_type, nom, prenoms) VALUES ('moto', 'Rakoto', 'Jean'), ('velo', 'Rabe', 'Marie');
  INSERT INTO rentals (client_id, name, brand, daily_rate, type, start_date)
    VALUES (1, 'Rakoto Jean', 'Honda', 8000, 'moto', '2025-02-01'), (2, 'Rabe Marie', 'BMX', 2000, 'velo', '2025-02-10');
  INSERT INTO rental_movements (rental_id, client_name, movement_date, type, amount, days_count)
    VALUES (1, 'Rakoto Jean', '2025-02-01', 'creation', 0, 0), (1, 'Rakoto Jean', '2025-02-02', 'versement', 8000, 1),
           (2, 'Rabe Marie', '2025-02-10', 'creation', 0, 0), (2, 'Rabe Marie', '2025-02-11', 'versement', 2000, 1);
)sql";

// A bad row fails the whole list with the DOM path's message; in the backup,
// the first part read (dossiers, clients, movements, settings) reports.
TEST_F(AnswerText, ReadFailuresAreTheDomPathsFailures) {
  struct Case {
    const char* name;
    const char* arrangement;
    const char* path;
    const char* message;
  };
  // SQLite keeps a value that does not fit its column's type, such as a word or 1.5 in an integer
  // column, so each UPDATE succeeds and only the reading can fail. The last two cases damage two
  // tables at once: the message then shows which is read first.
  const Case cases[] = {
      {"text amount", "UPDATE rental_movements SET amount = 'beaucoup' WHERE id = 3", "/api/rental-movements",
       "type de valeur inattendu dans la colonne « amount » : TEXT"},
      {"real days", "UPDATE rental_movements SET days_count = 1.5 WHERE id = 4", "/api/rental-movements",
       "type de valeur inattendu dans la colonne « days_count » : REAL"},
      {"blob name", "UPDATE rental_clients SET nom = x'00' WHERE id = 2", "/api/rental-clients",
       "type de valeur inattendu dans la colonne « nom » : BLOB"},
      {"blob start", "UPDATE rentals SET start_date = x'31' WHERE id = 2", "/api/rentals",
       "type de valeur inattendu dans la colonne « start_date » : BLOB"},
      {"setting value", "INSERT INTO settings (key, value) VALUES ('rental_x', x'00')", "/api/backup/rentals",
       "type de valeur inattendu dans la table settings (rental_x)"},
      {"clients before movements",
       "UPDATE rental_movements SET amount = 'x' WHERE id = 1; UPDATE rental_clients SET nom = x'00' WHERE id = 1",
       "/api/backup/rentals", "type de valeur inattendu dans la colonne « nom » : BLOB"},
      {"dossiers before clients",
       "UPDATE rental_clients SET nom = x'00' WHERE id = 1; UPDATE rentals SET daily_rate = 'x' WHERE id = 1",
       "/api/backup/rentals", "type de valeur inattendu dans la colonne « daily_rate » : TEXT"},
  };
  for (const Case& c : cases) {
    // A fresh store for each case, so that one damaged row cannot cause the next case's failure.
    TempStore store;
    store.execute(plain_rows);
    store.execute(c.arrangement);
    const json answer = store.get(c.path);
    // The answer must be the failure object alone, with no rows written before the bad one.
    EXPECT_EQ(answer, json({{"failure", c.message}})) << c.name;
  }
  TempStore dom_store;
  dom_store.execute(plain_rows);
  // Index 6 is the last case, dossiers before clients; a case inserted ahead of it would shift the
  // number here and below.
  dom_store.execute(cases[6].arrangement);
  const auto db = dom_store.open();
  EXPECT_EQ(store::read_backup_document(db).error(), cases[6].message) << "the DOM path reports the same part";
}

}  // namespace
}  // namespace vora::testing
