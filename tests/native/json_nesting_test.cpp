// Nesting of JSON texts from outside: arrays and objects nested deeper than
// the limit are refused before any value that deep exists, wherever the text
// comes from (a request line of vora-request, a message of the window's page,
// a backup document sent as text, a backup note read back from the store).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/shell_command.hpp"
#include "router/request_line.hpp"
#include "store/json_text_reader.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

using store::json_nesting_limit;
using store::JsonTextFault;

// "[[…0…]]" nested `depth` times (or objects {"a":…}).
std::string nested(std::size_t depth, bool arrays = true) {
  std::string text;
  // Opening and closing marks are written by two equal loops around a single 0, so depth 2 gives
  // [[0]] or {"a":{"a":0}}, and depth 0 gives a bare 0.
  for (std::size_t i = 0; i < depth; ++i) text += arrays ? "[" : "{\"a\":";
  text += "0";
  for (std::size_t i = 0; i < depth; ++i) text += arrays ? "]" : "}";
  return text;
}

// What a hostile caller sends: far deeper than any stack could recurse.
constexpr std::size_t hostile_depth = 200'000;

// Compared word for word, alone and behind the prefixes of the request line and window answers.
// The figure 1000 is written out, while the cases take their depths from json_nesting_limit, so
// the two have to be kept in step by hand.
const std::string too_deep = "JSON imbriqué sur plus de 1000 niveaux";

struct NestingCase {
  const char* name;
  std::string text;
  std::optional<JsonTextFault> fault;  // nullopt: read
};

// Depth counts the containers open at one point, not all those in the text. The siblings case
// never has more than 1 + 900 = 901 open, although it holds 1801 arrays, and brackets inside a
// string count for nothing. A text that breaks off early is too_deep if it passes the limit first,
// otherwise unreadable.
TEST(JsonNesting, TextsAreReadUpToTheLimitAndRefusedBeyondIt) {
  const NestingCase cases[] = {
      {"arrays at the limit", nested(json_nesting_limit), std::nullopt},
      {"objects at the limit", nested(json_nesting_limit, false), std::nullopt},
      {"one array too many", nested(json_nesting_limit + 1), JsonTextFault::too_deep},
      {"one object too many", nested(json_nesting_limit + 1, false), JsonTextFault::too_deep},
      {"hostile depth", nested(hostile_depth), JsonTextFault::too_deep},
      {"hostile depth, never closed", std::string(hostile_depth, '['), JsonTextFault::too_deep},
      {"brackets inside a text do not nest", "[\"" + std::string(hostile_depth, '[') + "\"]", std::nullopt},
      {"siblings do not add up", "[" + nested(900) + "," + nested(900) + "]", std::nullopt},
      {"unclosed within the limit", std::string(10, '['), JsonTextFault::unreadable},
      {"not JSON", "{\"path\": ", JsonTextFault::unreadable},
  };
  for (const NestingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = store::read_json_text(c.text);
    // The error is streamed only when the expectation fails, so error() is not evaluated on a text
    // that was read.
    if (!c.fault) {
      EXPECT_TRUE(read.has_value()) << read.error().message;
      continue;
    }
    // An assertion rather than an expectation, because the lines below need an error to look at. A
    // failure here ends the whole test, and the remaining cases do not run.
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().fault, *c.fault);
    if (*c.fault == JsonTextFault::too_deep) {
      EXPECT_EQ(read.error().message, too_deep);
    }
  }
}

// A request line whose body is nested `depth` times, on any route.
std::string deep_request_line(std::string_view path, std::size_t depth) {
  // The request object adds one level around the body. The path goes into the JSON unescaped, so
  // it must hold no quotes or backslashes.
  return R"({"path":")" + std::string(path) + R"(","method":"POST","body":)" + nested(depth) + "}";
}

TEST(JsonNesting, RequestLinesNestedTooDeeplyAreRefusedOnEveryRoute) {
  const TempStore store;
  CycleSettings settings;
  settings.initial_pin = std::string(test_pin);
  const auto locate = database_at(store.path());
  // The last path is no known route and the others reach different handlers, yet the answer is the
  // same for all four: the refusal comes before the route matters.
  for (const char* path : {"/api/rentals", "/api/rentals/1/payment", "/api/restore/rentals", "/api/nowhere"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(answer_request_line(deep_request_line(path, hostile_depth), locate, settings),
              R"({"refused":"requête invalide : )" + too_deep + R"("})");
  }
  // The 404 comes from looking for dossier 1 in an empty store, so this body got past the nesting
  // check and reached the payment route.
  EXPECT_EQ(answer_request_line(deep_request_line("/api/rentals/1/payment", 100), locate, settings),
            R"({"body":{"error":"Location introuvable."},"status":404})")
      << "a body nested within the limit is read as usual";
}

TEST(JsonNesting, BackupDocumentSentAsTextIsRefusedWhenNestedTooDeeply) {
  const TempStore store;
  const std::string document = R"({"rentals": [{"id": 1, "notes": )" + nested(hostile_depth) + "}]}";
  // json(document) makes one JSON string of the whole document. Its brackets are then mere
  // characters to the outer request, and the depth is met only when the restore route reads the
  // string as JSON itself.
  EXPECT_EQ(store.post("/api/restore/rentals", json(document)), (json{{"failure", too_deep}}));
  EXPECT_EQ(expect_answer(store.get("/api/backup/rentals"))["body"]["rentals"], json::array())
      << "nothing restored";
}

TEST(JsonNesting, DeepBackupNoteInTheStoreFailsTheUndoAndChangesNothing) {
  const TempStore store;
  store.execute("INSERT INTO rentals (id, name, brand, daily_rate, type, start_date, contract_days) "
                "VALUES (4, 'Rakoto', 'Honda', 8000, 'moto', '2025-01-06', 30)");
  // The marker in front makes the note a backup that the undo reads. The note is about 400,000
  // characters long, which is why it is bound as a parameter below and not pasted into the SQL.
  const std::string note = "BACKUP_JSON:" + nested(hostile_depth);
  {
    // The block closes the statement and this connection before the undo is asked for.
    const auto db = store.open();
    auto insert = db.prepare("INSERT INTO rental_movements (rental_id, client_name, movement_date, type, note) "
                             "VALUES (4, 'Rakoto', '2025-02-01', 'modification', ?1)");
    ASSERT_TRUE(insert.has_value());
    ASSERT_TRUE(insert->bind(1, note).run().has_value());
  }
  // The request itself has no body, so the depth can only come from the stored note. The two
  // fields checked afterwards still hold the values of the INSERT above.
  EXPECT_EQ(store.post("/api/rentals/4/undo-last-change", nullptr), (json{{"failure", too_deep}}));
  const json dossier = expect_answer(store.get("/api/rentals"))["body"][0];
  EXPECT_EQ(dossier["name"], "Rakoto");
  EXPECT_EQ(dossier["daily_rate"], 8000);
}

TEST(JsonNesting, TheWindowRefusesADeepMessageWithItsMessage) {
  const TempStore store;
  CycleSettings settings;
  settings.initial_pin = std::string(test_pin);
  // The request is embedded as an object, not as a string, so its nesting belongs to the message
  // itself, three levels further down: message, args, request. The two closing braces end args and
  // the message.
  const std::string message = R"({"name":"native_data_request","args":{"request":)" +
                              deep_request_line("/api/rentals", hostile_depth) + "}}";
  const auto answer = host::answer_shell_message(message, database_at(store.path()), settings);
  ASSERT_FALSE(answer.has_value());
  // The prefix differs from the "requête invalide" of a request line, which shows that the message
  // was refused as a whole before its inner request was answered.
  EXPECT_EQ(answer.error(), "message invalide : " + too_deep);
}

}  // namespace
}  // namespace vora::testing
