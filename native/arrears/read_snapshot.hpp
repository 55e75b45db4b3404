#pragma once
// The reads of one answer inside one read transaction: every statement sees
// the same state of the store, and the file is locked and checked once
// instead of once per statement.

#include <utility>

#include "store/database.hpp"

namespace vora::arrears {

template <typename Body>
auto in_read_snapshot(const store::Database& db, Body&& body) -> decltype(body()) {
  if (auto begun = db.execute("BEGIN DEFERRED"); !begun) return std::unexpected(begun.error());
  auto outcome = std::forward<Body>(body)();
  // Nothing was written: ending the transaction either way leaves the store as it is.
  (void)db.execute(outcome ? "COMMIT" : "ROLLBACK");
  return outcome;
}

}  // namespace vora::arrears
