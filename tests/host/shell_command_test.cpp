// The command table of the window shell and the start-up step: what the page's
// messages and the first start produce.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "host/shell_command.hpp"
#include "host/startup_step.hpp"
#include "host/window_shell.hpp"
#include "host_temp_folder.hpp"
#include "store/database.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Only the PIN is set; the clock stays at its default, as no check in these tests depends on the
// time.
vora::CycleSettings test_settings() {
  vora::CycleSettings settings;
  settings.initial_pin = VORA_INITIAL_PIN_FOR_TESTS;
  return settings;
}

// Opens the store afresh, so it sees only what the code under test left on disk. A failed open, a
// failed query and an absent value all give -1, which no COUNT can return, so a comparison with an
// expected count fails on each of them.
std::int64_t count_rows(const fs::path& database, std::string_view sql) {
  auto db = vora::store::open_store(database);
  if (!db) return -1;
  const auto value = vora::store::query_integer(*db, sql);
  return value && *value ? **value : -1;
}

}  // namespace

TEST(ShellCommand, RunsTheRequestCycleAndAnswersTheResponseObject) {
  HostTempFolder temp;
  // The data folder does not exist yet: the locator has to create it before SQLite can create the
  // file inside.
  const auto locate = vora::database_at(temp.path() / "data" / "credits.db");
  // The method is in lower case here, and the route must still be found.
  const auto answer = vora::host::answer_shell_message(
      R"({"name":"native_data_request","args":{"request":{"path":"/native/settings/rental_bike_rates","method":"get"}}})",
      locate, test_settings());
  ASSERT_TRUE(answer) << answer.error();
  const json line = json::parse(*answer, nullptr, false);
  EXPECT_EQ(line["status"], 200);
  EXPECT_TRUE(line.contains("body"));
  EXPECT_EQ(line.size(), 2u);
  // Parsing hides key order and spacing, so the raw text is checked as well: body first, status
  // last, nothing between the tokens.
  EXPECT_TRUE(answer->starts_with(R"({"body":)") && answer->ends_with(R"(,"status":200})")) << *answer;
  EXPECT_EQ(count_rows(temp.path() / "data" / "credits.db", "SELECT COUNT(*) FROM settings"), 8)
      << "the request initialised the store it created";

  // This call enters one step later, with the name and arguments already split. It gives no
  // method, and the expected text shows that GET is then assumed.
  const auto unknown = vora::host::answer_shell_call("native_data_request", {{"request", {{"path", "/api/nothing"}}}},
                                                     locate, test_settings());
  ASSERT_TRUE(unknown) << "an error answer of the core is an answer, not a rejection";
  EXPECT_EQ(*unknown, R"({"body":{"error":"Route native inconnue: GET /api/nothing"},"status":404})");
}

TEST(ShellCommand, RefusesWhatIsNotAValidCall) {
  HostTempFolder temp;
  const auto locate = vora::database_at(temp.path() / "credits.db");
  // The cases go inwards: the message as a whole, its name, its args, the request inside them,
  // then the types of the request's own fields. Each one is valid down to the level it tests, so
  // the refusal can only come from that level.
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "message invalide"},
      {R"(["native_data_request"])", "message invalide"},
      {R"({"args":{}})", "nom de commande manquant"},
      {R"({"name":"delete_everything","args":{}})", "commande inconnue : delete_everything"},
      {R"({"name":"native_data_request","args":[1]})", "un objet est attendu"},
      {R"({"name":"native_data_request"})", "argument manquant : request"},
      {R"({"name":"native_data_request","args":{"req":{}}})", "argument manquant : request"},
      {R"({"name":"native_data_request","args":{"request":{"method":"GET"}}})", "« path » est obligatoire"},
      {R"({"name":"native_data_request","args":{"request":{"path":7}}})", "« path » doit être un texte"},
      {R"({"name":"native_data_request","args":{"request":{"path":"/api/rentals","method":5}}})",
       "« method » doit être un texte"},
  };
  for (const auto& [message, refusal] : cases) {
    const auto answer = vora::host::answer_shell_message(message, locate, test_settings());
    ASSERT_FALSE(answer) << message;
    // Only a part of the refusal is looked for, so its wording may say more around that part.
    EXPECT_NE(answer.error().find(refusal), std::string::npos) << message << " → " << answer.error();
  }
  // The cases share one locator, so one look after the loop is enough: a single call that opened
  // the store would have left the file here.
  EXPECT_FALSE(fs::exists(temp.path() / "credits.db")) << "a refused call never reaches the store";
}

TEST(ShellCommand, CommandFailureIsRejectedWithItsOwnText) {
  // The locator fails before there is a path to open, so the text can only be its own; the exact
  // comparison below shows that nothing is put before or after it.
  const vora::DatabaseLocator failing = [] { return std::expected<fs::path, std::string>(std::unexpected("disque plein")); };
  const auto answer = vora::host::answer_shell_call("native_data_request", {{"request", {{"path", "/api/rentals"}}}},
                                                    failing, test_settings());
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "disque plein");
}

TEST(StartupStep, InitialisesTheStoreAndSaysNothingOnSuccess) {
  HostTempFolder temp;
  // The parent folder is missing too, so the step must create the folder, the file and the tables.
  // Opening a store does not create its tables, so those counted below come from the step and not
  // from count_rows.
  const fs::path database = temp.path() / "new" / "credits.db";
  std::ostringstream diagnostics;
  vora::host::run_startup_step(vora::database_at(database), VORA_INITIAL_PIN_FOR_TESTS, diagnostics);
  EXPECT_EQ(diagnostics.str(), "");
  EXPECT_EQ(count_rows(database, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                 "('settings','rental_clients','rentals','rental_movements')"),
            4);
  EXPECT_EQ(count_rows(database, "SELECT COUNT(*) FROM settings"), 8);
}

TEST(StartupStep, WritesOneDiagnosticLinePerFailure) {
  HostTempFolder temp;
  std::ostringstream location;
  // Each of the three stages (locating, opening, initialising) has its own prefix and is tested
  // with a stream of its own, so that no line can be taken for another stage's.
  const vora::DatabaseLocator failing = [] { return std::expected<fs::path, std::string>(std::unexpected("refusé")); };
  vora::host::run_startup_step(failing, "1234", location);
  EXPECT_EQ(location.str(), "Erreur chemin données: refusé\n");

  std::ostringstream opening;
  fs::create_directories(temp.path() / "credits.db");  // a folder where the file should be
  // The parent folder exists, so locating succeeds and the failure moves on to the opening.
  vora::host::run_startup_step(vora::database_at(temp.path() / "credits.db"), "1234", opening);
  const std::string opening_line = opening.str();
  EXPECT_TRUE(opening_line.starts_with("Erreur ouverture SQLite: ")) << opening_line;
  EXPECT_EQ(std::ranges::count(opening_line, '\n'), 1);

  std::ostringstream initialising;
  const fs::path not_a_database = temp.path() / "garbage.db";
  // SQLite reads a file's header on first use and not when opening it, so these 4096 bytes get
  // past the opening and fail on initialisation. The stream is a temporary: the file is flushed
  // and closed before the step starts.
  std::ofstream(not_a_database) << std::string(4096, 'x');
  vora::host::run_startup_step(vora::database_at(not_a_database), "1234", initialising);
  const std::string initialising_line = initialising.str();
  EXPECT_TRUE(initialising_line.starts_with("Erreur initialisation SQLite: ")) << initialising_line;
  EXPECT_EQ(std::ranges::count(initialising_line, '\n'), 1);
}

TEST(WindowShell, NavigationStaysOnTheApplicationsOwnPages) {
  // The refused addresses include near misses: the host without its slash, a longer host that
  // begins with app, and the right prefix in the middle of another address. The prefix must
  // therefore match from the first character through the slash, and a blob is judged by the
  // address inside it.
  const std::pair<const char*, bool> cases[] = {
      {"vora://app/index.html", true},
      {"vora://app/", true},
      {"about:blank", true},
      {"", true},
      {"blob:vora://app/5b1c-uuid", true},
      {"vora://app", false},
      {"vora://app.example.com/index.html", false},
      {"vora://other/index.html", false},
      {"https://example.com/", false},
      {"http://vora://app/", false},
      {"file:///etc/passwd", false},
      {"blob:https://example.com/uuid", false},
      {"data:text/html,<script>1</script>", false},
      {"javascript:alert(1)", false},
      {"about:srcdoc", false},
  };
  for (const auto& [uri, allowed] : cases) EXPECT_EQ(vora::host::is_allowed_navigation(uri), allowed) << uri;
}

TEST(WindowShell, OnlyTheWindowsOwnCommandsLeaveTheCommandWorker) {
  // The command is recognised from the start of the text, without a general reading of the JSON: a
  // leading space or args placed before the name gives no match. The name must also match whole,
  // so neither choose nor choose_folderx passes for choose_folder.
  const std::pair<const char*, std::optional<std::string_view>> cases[] = {
      {R"({"name":"choose_folder","args":{}})", vora::host::choose_folder_command},
      {R"({"name":"open_copies_folder","args":{}})", vora::host::open_copies_folder_command},
      {R"({"name":"native_data_request","args":{"request":{"path":"/api/rentals"}}})", std::nullopt},
      {R"({"name":"choose_folderx","args":{}})", std::nullopt},
      {R"({"name":"choose","args":{}})", std::nullopt},
      {R"({"args":{},"name":"choose_folder"})", std::nullopt},
      {R"( {"name":"choose_folder"})", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [message, command] : cases) EXPECT_EQ(vora::host::window_command_of(message), command) << message;
}
