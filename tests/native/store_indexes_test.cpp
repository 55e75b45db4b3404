// The indexes that the store initialisation makes for the ledger's reads:
// made when missing, and changing no answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "router/request_cycle.hpp"
#include "store/schema.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Checks the indexes behind the ledger's reads from two sides. One test drops an index and lets
// the next request bring it back. The other sends the same read requests over one connection with
// the indexes and then without them, and compares the answer texts. Both look the indexes up by
// name in the schema table, and both need a request to run first, because that is what makes the
// indexes.
constexpr std::string_view now = "2024-01-10 09:30:00";

std::set<std::string> index_names(const store::Database& db) {
  // Indexes SQLite makes itself for UNIQUE or PRIMARY KEY have a null sql and refuse DROP INDEX,
  // so they must stay out of this set.
  auto statement = db.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
  std::set<std::string> names;
  while (statement && statement->step().value_or(false)) names.insert(statement->column_text(0));
  return names;
}

const std::set<std::string> ledger_indexes = {"rental_movements_date", "rental_movements_dossier",
                                              "rental_movements_payments", "rental_movements_tab_date"};

bool has_ledger_indexes(const store::Database& db) {
  const std::set<std::string> names = index_names(db);
  // Includes needs both ranges sorted, which std::set gives; further indexes in the store do no
  // harm.
  return std::ranges::includes(names, ledger_indexes);
}

TEST(StoreIndexes, InitialisationMakesTheMissingOnes) {
  const TempStore store(now);
  expect_answer(store.get("/api/settings/rental_moto_rates"));
  EXPECT_TRUE(has_ledger_indexes(store.open()));
  store.execute("DROP INDEX rental_movements_dossier");
  EXPECT_FALSE(has_ledger_indexes(store.open()));
  expect_answer(store.get("/api/settings/rental_moto_rates"));
  EXPECT_TRUE(has_ledger_indexes(store.open()));
}

TEST(StoreIndexes, ChangeNoAnswer) {
  const TempStore store(now);
  store.execute(
      "INSERT INTO rentals (id, name, brand, daily_rate, type, start_date, contract_days, created_at) VALUES "
      "(1, 'Zoé', 'b', 1000, 'moto', '2024-01-01', 30, '2024-01-01 10:00:00'), "
      "(2, 'Aina', 'b', 1000, 'vente', '2024-01-02', 30, '2024-01-02 10:00:00')");
  // Four movements share 2024-01-10 and the other dates are out of order, so a changed row order
  // can show. Sums of fractions can also depend on it: 0.1 + 0.2 + 0.3 differs in the last digit
  // from 0.3 + 0.2 + 0.1.
  const char* rows[] = {"(1, 'Zoé', 'moto', '2024-01-10', 'versement', 0.1)",
                        "(2, 'Aina', 'vente', '2024-01-03', 'versement', 0.2)",
                        "(1, 'Zoé', 'moto', '2024-01-02', 'creation', 0)",
                        "(1, 'Zoé', 'moto', '2024-01-10', 'paiement_capitaux', 0.3)",
                        "(NULL, 'Bob', NULL, '2024-01-10', 'versement', 0.7)",
                        "(2, 'Aina', 'vente', '2024-01-10', 'versement', 1e-7)"};
  for (const char* row : rows) {
    store.execute("INSERT INTO rental_movements (rental_id, client_name, rental_type, movement_date, type, amount) "
                  "VALUES " + std::string(row));
  }
  CycleSettings settings;
  settings.clock = *store::LocalClock::fixed_at(now);
  settings.initial_pin = std::string(test_pin);
  const std::string paths[] = {"/api/rentals",
                               "/api/rentals?paid_today=1",
                               "/api/rentals?paid_today=1&ids=2,1",
                               "/api/rental-movements",
                               "/api/rental-movements?rental_id=1",
                               "/api/rental-movements?ids=6,1,3",
                               "/api/rental-movements?view=ids&types=moto,vente",
                               "/api/rental-movements?view=ids&types=moto,vente&sort=client_asc&text=a",
                               "/api/arrears",
                               "/api/arrears?date=2024-01-06",
                               "/api/arrears?date=2024-01-20&mode=sale"};
  // Routes straight on the given connection: store.get would run the initialisation and make the
  // dropped indexes again before the second pass. An error's text counts as an answer, so a
  // failure in one pass only shows as a difference.
  const auto answers = [&](const store::Database& db) {
    std::vector<std::string> texts;
    for (const std::string& path : paths) {
      const auto outcome = route_request(db, NativeRequest{path}, settings);
      texts.push_back(outcome ? response_text(*outcome) : outcome.error());
    }
    return texts;
  };
  expect_answer(store.get("/api/rentals"));  // the initialisation makes the indexes
  const store::Database db = store.open();
  ASSERT_TRUE(has_ledger_indexes(db));
  const std::vector<std::string> indexed = answers(db);
  // The names are all collected before the first drop, so no statement is still reading the schema
  // while it changes.
  for (const std::string& name : index_names(db)) ASSERT_TRUE(db.execute("DROP INDEX " + name));
  ASSERT_TRUE(index_names(db).empty());
  EXPECT_EQ(answers(db), indexed);
}

}  // namespace
}  // namespace vora::testing
