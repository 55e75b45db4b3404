/*
 * Tells an ignorable failure from one that ended the transaction by SQLite's autocommit flag.
 */
#include "ledger/ignorable_statement.hpp"

namespace vora::ledger {

store::Done run_ignoring_failure(const store::Database& db, store::Statement& statement) {
  auto outcome = statement.run();
  if (outcome) return {};
  if (!still_in_transaction(db)) return outcome;
  return {};
}

store::Done still_in_transaction(const store::Database& db) {
  // Autocommit is off while a transaction is open, so non-zero means it ended.
  const bool transaction_lost = sqlite3_get_autocommit(db.handle()) != 0;
  if (transaction_lost) return std::unexpected(db.last_error());
  return {};
}

}  // namespace vora::ledger
