// The copy made before the stored photographs are shrunk keeps the originals.
#include <gtest/gtest.h>

#include <string>

#include "store/database.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

TEST(ReductionCopy, KeepsTheStoreAsItWasAndIsListedWithItsReason) {
  // The store is given a fixed time, from which the copy's name takes its date and minute:
  // 14:05:09 becomes 1405.
  TempStore store("2025-03-01 14:05:09");
  const std::string original = "[\"data:image/jpeg;base64," + std::string(50000, 'B') + "\"]";
  expect_answer(store.post("/api/rental-clients", {{"nom", "Rabe"}, {"prenoms", "Paul"}, {"pieces_json", original}}));

  const json made = expect_answer(store.post("/api/copies/before-photo-reduction", nullptr));
  ASSERT_EQ(made["status"], 200) << made.dump();
  EXPECT_EQ(made["body"]["name"], "credits-2025-03-01_1405-avant-reduction.db");
  // The photograph text alone is over 50000 characters, so a smaller file could not hold it.
  EXPECT_GT(made["body"]["size"].get<std::int64_t>(), 50000);
  // The photographs are then shrunk through the client routes.
  expect_answer(store.put("/api/rental-clients/1", {{"nom", "Rabe"}, {"prenoms", "Paul"}, {"pieces_json", "[]"}}));

  // Same minute, same reason: the name would repeat, so -2 is added and the first copy is not
  // overwritten.
  const json again = expect_answer(store.post("/api/copies/before-photo-reduction", nullptr));
  EXPECT_EQ(again["body"]["name"], "credits-2025-03-01_1405-avant-reduction-2.db") << "a second one in the same minute";

  const json copies = expect_answer(store.get("/api/copies"))["body"]["copies"];
  ASSERT_EQ(copies.size(), 2u) << copies.dump();
  // The second copy has the same reason too, so the -2 must not be read as part of it.
  for (const json& copy : copies) EXPECT_EQ(copy["reason"], "avant-reduction");
  // The copy is opened as a store of its own, after the client was changed to an empty list.
  // Finding the original text there shows that the later PUT did not reach it.
  const auto first = store::open_store(store.path().parent_path() / "copies" / made["body"]["name"].get<std::string>());
  ASSERT_TRUE(first.has_value());
  auto kept = first->prepare("SELECT pieces_json FROM rental_clients WHERE id = 1");
  ASSERT_TRUE(kept && kept->step().value_or(false));
  EXPECT_EQ(kept->column_text(0), original);
}

}  // namespace
}  // namespace vora::testing
