#pragma once
// A statement whose own failure a route may ignore, run inside the route's
// transaction.

#include "store/database.hpp"

namespace vora::ledger {

// Runs the statement and ignores its failure, as long as the enclosing
// transaction is still open. Some failures (a full disk, a busy store, a
// RAISE(ROLLBACK)) make SQLite roll back the whole transaction by itself: the
// later statements would then commit one by one, so such a failure is
// answered instead of ignored.
store::Done run_ignoring_failure(const store::Database& db, store::Statement& statement);

}  // namespace vora::ledger
