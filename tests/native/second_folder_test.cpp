// The second folder of the copies: chosen by its full path, written to when
// reachable, its failures told, and the quiet warning after a week without a
// copy there.
#include <gtest/gtest.h>

#include <fstream>

#include "store/daily_copy.hpp"
#include "store/second_folder.hpp"
#include "store/store_copy.hpp"
#include "store/utf8_path.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Asks through the route, so it sees the state as a new request would.
json second_folder(const TempStore& store) { return expect_answer(store.get("/api/copies/second-folder"))["body"]; }

// Returns the whole answer and not just the body, because callers also check the status, which is
// 400 for a refused path.
json choose(const TempStore& store, std::string_view folder) {
  return expect_answer(store.post("/api/copies/second-folder", {{"folder", folder}}));
}

// Takes one folder through its states in order, each step building on the one before: nothing
// chosen, chosen but absent, present but refusing, then written.
TEST(SecondFolder, MissingThenRefusingThenPresent) {
  TempStore store("2027-03-14 08:15:00");
  // A daily copy has to exist first, or there would be nothing to write to the second folder. Its
  // name carries the time of this clock, 0800, while the store's own clock stands at 08:15.
  ASSERT_TRUE(store::make_daily_copy_if_due(store.path(), *store::LocalClock::fixed_at("2027-03-14 08:00:00")));
  const std::string copy_name = "credits-2027-03-14_0800-quotidienne.db";
  const TempFolder outside;
  // Only the path is put together here; the folder is not created, so the first choice finds it
  // missing.
  const std::filesystem::path key = outside.path() / "CLE USB";

  EXPECT_EQ(second_folder(store), json({{"days_without_copy", nullptr}, {"failure", nullptr}, {"folder", nullptr},
                                        {"last_written_at", nullptr}, {"warning", false}}));
  EXPECT_EQ(choose(store, "CLE USB")["status"], 400) << "a folder is chosen by its full path";

  json answer = choose(store, store::utf8_of(key));
  // A missing folder is still accepted and remembered; the problem is told in the body and not by
  // the status.
  ASSERT_EQ(answer["status"], 200);
  EXPECT_EQ(answer["body"]["folder"], store::utf8_of(key));
  EXPECT_EQ(answer["body"]["failure"], "dossier introuvable (clé ou disque débranché ?)");
  EXPECT_EQ(answer["body"]["last_written_at"], nullptr);

  // A folder that refuses the copy: the name the copy is first written under is taken.
  std::filesystem::create_directories(key / ("en-cours-" + copy_name) / "occupé");
  // Creating the nested directories also created the chosen folder, so the failure changes from
  // missing to refusing. The taken name is a directory with another one inside, which can be
  // neither opened as a file nor deleted by a plain remove.
  answer = choose(store, store::utf8_of(key));
  EXPECT_TRUE(answer["body"]["failure"].get<std::string>().starts_with("écriture refusée")) << answer.dump();
  // A failed copy must leave nothing under the final name, where it could pass for a complete one.
  EXPECT_FALSE(std::filesystem::exists(key / copy_name));

  std::filesystem::remove_all(key / ("en-cours-" + copy_name));
  answer = choose(store, store::utf8_of(key));
  EXPECT_EQ(answer["body"]["failure"], nullptr);
  // This is the time of writing by the store's clock, 08:15, not the 08:00 in the copy's name.
  EXPECT_EQ(answer["body"]["last_written_at"], "2027-03-14 08:15");
  EXPECT_EQ(std::filesystem::file_size(key / copy_name),
            std::filesystem::file_size(store::copies_folder_of(store.path()) / copy_name));
  EXPECT_EQ(second_folder(store), answer["body"]) << "the state outlives the request";
}

// The folder is chosen on the 14th and days are counted from there while no copy arrives: the 20th
// is day 6 and stays quiet, the 21st is day 7 and warns.
TEST(SecondFolder, TheDailyLookCatchesUpAndAWeekWithoutACopyIsTold) {
  TempStore store("2027-03-14 08:15:00");
  const TempFolder key;
  ASSERT_EQ(choose(store, store::utf8_of(key.path()))["status"], 200);
  const auto day = [](int day) { return store::CopyMoment{2027, 3, day, 9, 0}; };

  // Deleting the folder stands in for a drive that has been unplugged.
  std::filesystem::remove_all(key.path());
  auto state = store::bring_second_folder_up_to_date(store.path(), day(20));
  EXPECT_EQ(store::second_folder_json(state, day(20))["warning"], false) << "six days since the folder was chosen";
  state = store::bring_second_folder_up_to_date(store.path(), day(21));
  EXPECT_EQ(store::second_folder_json(state, day(21))["days_without_copy"], 7);
  EXPECT_EQ(store::second_folder_json(state, day(21))["warning"], true);

  // With the folder back, a new daily copy is made and then carried over. The order matters, since
  // the file looked for below is that day's copy.
  std::filesystem::create_directories(key.path());
  ASSERT_TRUE(store::make_daily_copy_if_due(store.path(), *store::LocalClock::fixed_at("2027-03-21 08:00:00")));
  state = store::bring_second_folder_up_to_date(store.path(), day(21));
  EXPECT_EQ(store::second_folder_json(state, day(21))["warning"], false);
  EXPECT_TRUE(std::filesystem::exists(key.path() / "credits-2027-03-21_0800-quotidienne.db"));

  // An empty text is not refused like a relative path: it clears the choice.
  ASSERT_EQ(choose(store, "")["status"], 200);
  EXPECT_EQ(second_folder(store)["folder"], nullptr);
}

}  // namespace
}  // namespace vora::testing
