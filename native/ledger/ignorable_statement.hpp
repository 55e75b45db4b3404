#pragma once
// Statements and reads whose own failure a route may ignore, inside the
// route's transaction, as long as that failure did not end the transaction.

#include "store/database.hpp"

namespace vora::ledger {

// Runs the statement and ignores its failure, as long as the enclosing
// transaction is still open. Some failures (a full disk, a busy store, a
// RAISE(ROLLBACK)) make SQLite roll back the whole transaction by itself: the
// later statements would then commit one by one, so such a failure is
// answered instead of ignored.
store::Done run_ignoring_failure(const store::Database& db, store::Statement& statement);

// After a read whose failure a route ignores (a payment total that counts as
// 0): the same failures can end the transaction even on a read, and the
// route's later writes would then commit one by one. Answers the store's
// message when the transaction is gone, nothing while it is still open.
store::Done still_in_transaction(const store::Database& db);

}  // namespace vora::ledger
