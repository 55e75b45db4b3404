#include "ledger/listing_order_sum.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace vora::ledger {

namespace {

using Summand = std::pair<std::int64_t, double>;  // movement id, amount as the page reads it

// What SQLite keeps for one group: zeroed memory, so the list starts absent.
struct GroupState {
  std::vector<Summand>* summands;
};

double amount_or_zero(sqlite3_value* value) {
  if (sqlite3_value_type(value) == SQLITE_NULL) return 0.0;
  const double amount = sqlite3_value_double(value);
  return std::isfinite(amount) ? amount : 0.0;
}

void add_summand(sqlite3_context* context, int, sqlite3_value** arguments) {
  auto* state = static_cast<GroupState*>(sqlite3_aggregate_context(context, sizeof(GroupState)));
  if (state == nullptr) {
    sqlite3_result_error_nomem(context);
    return;
  }
  try {
    if (state->summands == nullptr) state->summands = new std::vector<Summand>();
    state->summands->emplace_back(sqlite3_value_int64(arguments[0]), amount_or_zero(arguments[1]));
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
}

// Called once per group, also when a statement ends early, so the list is freed here.
void finish_sum(sqlite3_context* context) {
  auto* state = static_cast<GroupState*>(sqlite3_aggregate_context(context, 0));
  double sum = 0.0;
  if (state != nullptr && state->summands != nullptr) {
    std::vector<Summand>& summands = *state->summands;
    std::ranges::sort(summands, std::ranges::greater{}, &Summand::first);
    for (const Summand& summand : summands) sum += summand.second;
    delete state->summands;
    state->summands = nullptr;
  }
  sqlite3_result_double(context, sum);
}

}  // namespace

store::Done register_listing_order_sum(const store::Database& db) {
  const int status = sqlite3_create_function_v2(db.handle(), "listing_order_sum", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                nullptr, nullptr, add_summand, finish_sum, nullptr);
  if (status != SQLITE_OK) return std::unexpected(db.last_error());
  return {};
}

}  // namespace vora::ledger
