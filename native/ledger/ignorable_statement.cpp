#include "ledger/ignorable_statement.hpp"

namespace vora::ledger {

store::Done run_ignoring_failure(const store::Database& db, store::Statement& statement) {
  auto outcome = statement.run();
  if (outcome) return {};
  const bool transaction_lost = sqlite3_get_autocommit(db.handle()) != 0;
  if (transaction_lost) return outcome;
  return {};
}

}  // namespace vora::ledger
