// The store's version token: the same after every request that only reads,
// changed by every write, whoever makes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// The token is only ever compared for equality; its content has no meaning here. It is read
// through a request, so that request must not change it either.
std::string version_of(const TempStore& store) {
  const json answer = expect_answer(store.get("/api/store/version"));
  EXPECT_EQ(answer["status"], 200);
  EXPECT_TRUE(answer["body"]["version"].is_string());
  return answer["body"]["version"].get<std::string>();
}

// The id is given explicitly because the paths of the cases below name dossier 1. The row is
// written with SQL, before the first token is read.
void add_dossier(const TempStore& store) {
  store.execute("INSERT INTO rentals (id, name, brand, daily_rate, type, start_date, contract_days, created_at) "
                "VALUES (1, 'RABE Jean', 'Honda', 7000, 'moto', '2025-02-20', 30, '2025-02-20 10:00:00')");
}

// One request and whether the token must differ after it. A null body stands for a request without
// one.
struct VersionCase {
  std::string what;
  std::string method;
  std::string path;
  json body;
  bool changes;
};

TEST(StoreVersion, ChangesWithEveryWriteAndWithNoRead) {
  // The order matters, as all cases run on one store: the undo needs the payment before it, and
  // the deletion comes last because the others need dossier 1.
  const VersionCase cases[] = {
      {"the dossier list", "GET", "/native/rentals?paid_today=1", nullptr, false},
      {"the client list", "GET", "/native/rental-clients", nullptr, false},
      {"a setting", "GET", "/native/settings/rental_moto_rates", nullptr, false},
      {"the movements", "GET", "/native/rental-movements", nullptr, false},
      {"the backup document", "GET", "/native/backup/rentals", nullptr, false},
      {"the version itself", "GET", "/native/store/version", nullptr, false},
      {"a payment refused (no such dossier)", "POST", "/native/rentals/999/payment", {{"amount", 7000}}, false},
      {"a payment", "POST", "/native/rentals/1/payment", {{"amount", 7000}}, true},
      {"the undo of that payment", "POST", "/native/rentals/1/undo-last-change", json::object(), true},
      {"a client", "POST", "/native/rental-clients", {{"nom", "RASOA"}, {"prenoms", "Marie"}}, true},
      {"a setting written", "POST", "/native/settings", {{"key", "rental_bike_rates"}, {"value", "5000"}}, true},
      {"a dossier modified", "PUT", "/native/rentals/1", {{"brand", "Yamaha"}}, true},
      {"a dossier deleted", "DELETE", "/native/rentals/1", nullptr, true},
  };
  const TempStore store;
  add_dossier(store);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Read again for each case, so a change can only come from the request of that case.
    const std::string before = version_of(store);
    const json answer = expect_answer(store.request(c.method, c.path, c.body));
    // Only the writes must answer 200: a write that was refused would otherwise look like a token
    // that failed to change.
    if (c.changes) {
      ASSERT_EQ(answer["status"], 200) << answer.dump();
      EXPECT_NE(version_of(store), before);
    } else {
      EXPECT_EQ(version_of(store), before);
    }
  }
}

TEST(StoreVersion, ChangesWithAWriteByAnotherConnection) {
  const TempStore store;
  const std::string before = version_of(store);
  // Written with SQL directly, past the requests, so a token kept up to date only by the request
  // code would miss it.
  store.execute("INSERT INTO settings (key, value) VALUES ('written_elsewhere', '1')");
  EXPECT_NE(version_of(store), before);
}

TEST(StoreVersion, ChangesWhenAnotherFileIsPutInPlace) {
  // A copy of the store put over it, holding the same change counter: the file's time tells them apart.
  const TempStore store;
  // The copy is made in another folder and then renamed over the store. A rename cannot cross file
  // systems, so both folders must be on the same one.
  const TempFolder elsewhere;
  const auto copy = elsewhere.path() / "copy.db";
  std::filesystem::copy_file(store.path(), copy);
  const std::string before = version_of(store);
  // Set before the rename, which keeps a file's time. Three seconds are enough to show even where
  // file times are stored coarsely.
  std::filesystem::last_write_time(copy, std::filesystem::last_write_time(store.path()) + std::chrono::seconds(3));
  std::filesystem::rename(copy, store.path());
  EXPECT_NE(version_of(store), before);
}

}  // namespace
}  // namespace vora::testing
