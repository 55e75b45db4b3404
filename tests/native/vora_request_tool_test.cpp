// The command-line tool: one answer line per request line, through the real
// binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/pin_record.hpp"
#include "support/temp_store.hpp"
#include "vora/build_config.hpp"

namespace vora::testing {
namespace {

// The exit status stays -1 when the tool did not end by exiting, for example when a signal killed
// it, so a crash cannot pass for success.
struct ToolRun {
  int exit_status = -1;
  std::vector<std::string> lines;  // standard output
  std::string errors;              // standard error
};

// Makes one shell word of any text. A single quote cannot be escaped inside single quotes, so it
// closes the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A file that cannot be opened reads as empty text.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class VoraRequestTool : public ::testing::Test {
 protected:
  // Runs the tool once through the shell, with its three standard streams redirected to files in
  // the test's folder. Arguments go in unquoted, so the caller must quote values that hold blanks
  // or special characters. The files are overwritten by the next run.
  ToolRun run(const std::string& arguments, const std::string& input = "") const {
    const auto in = folder_.path() / "in.txt";
    const auto out = folder_.path() / "out.txt";
    const auto err = folder_.path() / "err.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool reads it.
    std::ofstream(in) << input;
    const std::string command = quoted(VORA_REQUEST_TOOL) + " " + arguments + " <" + quoted(in.string()) + " >" +
                                quoted(out.string()) + " 2>" + quoted(err.string());
    const int status = std::system(command.c_str());
    ToolRun result;
    // std::system returns a wait status, not the exit code itself, so it has to be unpacked.
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(read_file(out));
    // A final newline adds no extra entry, but an empty line in the middle is kept, which keeps
    // the line counts exact.
    for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
    result.errors = read_file(err);
    return result;
  }
  std::string db_argument() const { return "--db " + quoted(db_.string()); }

  // Members are initialised in this order, and db_ takes its value from store_, so it must stay
  // declared after it.
  TempFolder folder_;
  TempStore store_;  // an initialised store, so that runs do not pay the PIN hashing of a new one
  std::filesystem::path db_ = store_.path();
};

TEST_F(VoraRequestTool, AnswersOneLinePerRequestLine) {
  // The four lines cover a lower-case method, a missing method read as GET, an unknown member that
  // is ignored, and error answers for a bad body and an unknown route. The list in the second
  // answer shows the client created by the first.
  const ToolRun result = run(db_argument() + " --now '2025-03-01 14:05:09'",
                             R"({"path": "/native/rental-clients", "method": "post", "body": {"nom": " Rakoto ", "prenoms": "Jean"}})"
                             "\n"
                             R"({"path": "/api/rental-clients", "ignored": true})"
                             "\n"
                             R"({"path": "/api/rental-clients", "method": "POST", "body": {"nom": ""}})"
                             "\n"
                             R"({"path": "/api/nowhere", "method": "PATCH"})"
                             "\n");
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  ASSERT_EQ(result.lines.size(), 4U);
  // Compared as text, so the order of members and the absence of blanks are part of what is
  // checked.
  EXPECT_EQ(result.lines[0], R"({"body":{"id":1,"nom":"Rakoto","prenoms":"Jean","rental_type":"moto"},"status":200})");
  const json listed = json::parse(result.lines[1], nullptr, false);
  ASSERT_EQ(listed["status"], 200) << result.lines[1];
  // The --now value reaches the stored row.
  EXPECT_EQ(listed["body"][0]["created_at"], "2025-03-01 14:05:09");
  EXPECT_EQ(listed["body"][0]["birth_date"], "");
  EXPECT_EQ(result.lines[2], R"({"body":{"error":"Nom et prénoms obligatoires."},"status":400})");
  EXPECT_EQ(result.lines[3], R"({"body":{"error":"Route native inconnue: PATCH /api/nowhere"},"status":404})");
}

TEST_F(VoraRequestTool, RefusesLinesThatAreNotRequests) {
  // The empty second line is refused like the others rather than skipped, so answers stay paired
  // with requests by position: six refusals, then one normal answer.
  const ToolRun result = run(db_argument(),
                             "not json\n"
                             "\n"
                             R"({"method": "GET"})"
                             "\n"
                             R"({"path": 12})"
                             "\n"
                             R"({"path": "/api/rentals", "method": 1})"
                             "\n"
                             R"(["path"])"
                             "\n"
                             R"({"path": "/api/settings/rental_bike_rates"})"
                             "\n");
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  ASSERT_EQ(result.lines.size(), 7U);
  for (std::size_t i = 0; i < 6; ++i) {
    // Passing false makes a parse error yield a discarded value instead of an exception, which the
    // next check then reports with the line's text.
    const json line = json::parse(result.lines[i], nullptr, false);
    ASSERT_TRUE(line.is_object()) << result.lines[i];
    EXPECT_EQ(line.size(), 1U) << result.lines[i];
    EXPECT_TRUE(line.contains("refused") && line["refused"].is_string()) << result.lines[i];
  }
  EXPECT_EQ(result.lines[6], R"({"body":{"value":"4000"},"status":200})") << "refused lines do not stop the run";
}

TEST_F(VoraRequestTool, ReportsCommandFailures) {
  // A NULL value makes reading this setting fail inside the command. That is reported as a
  // "failure" line, distinct from "refused", and the tool still exits with 0.
  store_.execute("INSERT INTO settings (key, value) VALUES ('broken', NULL)");
  const ToolRun result = run(db_argument(), R"({"path": "/api/settings/broken"})" "\n");
  EXPECT_EQ(result.exit_status, 0);
  ASSERT_EQ(result.lines.size(), 1U);
  const json line = json::parse(result.lines[0], nullptr, false);
  ASSERT_TRUE(line.is_object()) << result.lines[0];
  EXPECT_EQ(line.size(), 1U);
  EXPECT_TRUE(line.contains("failure") && line["failure"].is_string()) << result.lines[0];
}

TEST_F(VoraRequestTool, CreatesAMissingStoreWithTheInitialPinAsARecord) {
  // Neither the folder nor the file exists yet; the blank in the folder's name also exercises a
  // path that needs quoting.
  const auto fresh = folder_.path() / "new folder" / "credits.db";
  const ToolRun result =
      run("--db " + quoted(fresh.string()), R"({"path": "/api/settings/rental_edit_password"})" "\n");
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_TRUE(std::filesystem::exists(fresh));
  ASSERT_EQ(result.lines.size(), 1U);
  const json line = json::parse(result.lines[0], nullptr, false);
  const std::string record = line["body"].value("value", "");
  // The setting holds a record made from the PIN, so it is verified with check_pin instead of
  // being compared as text.
  EXPECT_TRUE(store::check_pin(build_config::initial_pin, record)) << result.lines[0];
}

TEST_F(VoraRequestTool, WithoutNowUsesTheRealClock) {
  const ToolRun result =
      run(db_argument(), R"({"path": "/api/rental-clients", "method": "POST", "body": {"nom": "A", "prenoms": "B"}})"
                         "\n"
                         R"({"path": "/api/rental-clients"})"
                         "\n");
  ASSERT_EQ(result.lines.size(), 2U);
  const json listed = json::parse(result.lines[1], nullptr, false);
  const std::string created = listed["body"][0].value("created_at", "");
  // A date and time such as 2025-03-01 14:05:09 has 10 + 1 + 8 = 19 characters. In this fixed
  // form, text order is also time order, which makes the last comparison below valid.
  EXPECT_EQ(created.size(), 19U) << created;
  EXPECT_NE(created, std::string(default_now));
  EXPECT_GE(created, std::string("2024-01-01 00:00:00"));
}

TEST_F(VoraRequestTool, HelpExplainsTheTool) {
  const ToolRun result = run("--help");
  EXPECT_EQ(result.exit_status, 0);
  std::string text;
  // The newline keeps a word from being matched across the end of one line and the start of the
  // next.
  for (const std::string& line : result.lines) text += line + "\n";
  for (const char* part : {"--db", "--now", "refused", "failure", "status"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(VoraRequestTool, BadArgumentsExitWithAMessage) {
  // Among the clocks, 30 February has the right form but is no real day. The one with a one-digit
  // hour ends in a blank, which brings it to the usual 19 characters, so a length check alone
  // would accept it.
  const std::string cases[] = {
      "",
      "--db",
      "--frobnicate",
      db_argument() + " --now",
      db_argument() + " --now '2025-02-30 10:00:00'",
      db_argument() + " --now '2025-03-01'",
      db_argument() + " --now '2025-03-01 1:05:09 '",
      db_argument() + " extra",
  };
  for (const std::string& arguments : cases) {
    // A valid request is waiting on standard input, so the empty output below shows that the
    // arguments are checked before any request is answered.
    const ToolRun result = run(arguments, R"({"path": "/api/rental-clients"})" "\n");
    EXPECT_NE(result.exit_status, 0) << arguments;
    EXPECT_TRUE(result.lines.empty()) << arguments;
    EXPECT_NE(result.errors.find("vora-request"), std::string::npos) << arguments << ": " << result.errors;
  }
  const auto untouched = folder_.path() / "untouched" / "credits.db";
  EXPECT_NE(run("--db " + quoted(untouched.string()) + " --now 'tomorrow'").exit_status, 0);
  // Checks the folder, not just the file, because creating a store also creates its missing parent
  // folder.
  EXPECT_FALSE(std::filesystem::exists(untouched.parent_path())) << "a bad clock is refused before the store is made";
}

TEST_F(VoraRequestTool, RefusesAnUnusableDatabasePath) {
  std::ofstream(folder_.path() / "plain-file") << "x";
  // 4096 bytes are more than the 100-byte header of an SQLite database, so the file fails for its
  // content and not for being too short.
  std::ofstream(folder_.path() / "not-a-db") << std::string(4096, 'x');
  const std::filesystem::path cases[] = {
      folder_.path(),                                // a folder
      folder_.path() / "plain-file" / "credits.db",  // its folder cannot be created
      folder_.path() / "not-a-db",                   // not an SQLite file
  };
  for (const auto& path : cases) {
    const ToolRun result = run("--db " + quoted(path.string()), R"({"path": "/api/rental-clients"})" "\n");
    EXPECT_NE(result.exit_status, 0) << path;
    EXPECT_TRUE(result.lines.empty()) << path;
    EXPECT_FALSE(result.errors.empty()) << path;
  }
}

// A line nested far deeper than any stack could recurse (it used to overflow
// the tool's stack) is refused, and the next line is still answered.
TEST_F(VoraRequestTool, SurvivesADeepLineAndAnswersTheNext) {
  constexpr std::size_t hostile_depth = 200'000;
  // The brackets are balanced and the rest is a well-formed request, so the depth of 200000
  // against a limit of 1000 is the sole ground for refusal.
  const std::string deep_line = R"({"path":"/api/restore/rentals","method":"POST","body":)" +
                                std::string(hostile_depth, '[') + "0" + std::string(hostile_depth, ']') + "}";
  const ToolRun result = run(db_argument(), deep_line + "\n" + R"({"path":"/api/settings/rental_bike_rates"})" "\n");
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  ASSERT_EQ(result.lines.size(), 2U);
  EXPECT_EQ(result.lines[0], R"({"refused":"requête invalide : JSON imbriqué sur plus de 1000 niveaux"})");
  EXPECT_EQ(result.lines[1], R"({"body":{"value":"4000"},"status":200})");
}

}  // namespace
}  // namespace vora::testing
