#pragma once
// The SQL aggregate listing_order_sum(id, amount): the sum the page makes of
// the amounts of some movements taken from the movement list, done in the
// list's order (for movements of one date: highest id first), from 0, in
// plain double additions. NULL and non-finite amounts count as 0 (the list
// writes them as 0 and null); a text amount, which the list cannot read at
// all, counts as SQL's SUM reads it, so that the day's sum stays a part of
// the payment total. SQL's SUM adds in whatever order the plan reads the rows,
// which can differ in the last digit when amounts have fractions.

#include "store/database.hpp"

namespace vora::ledger {

// Makes the aggregate known to this connection (it lives as long as the connection).
store::Done register_listing_order_sum(const store::Database& db);

}  // namespace vora::ledger
