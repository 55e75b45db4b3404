#pragma once
// The deposits' part of the cash report, apart from the rental receipts:
//   "deposit_totals":{"airtel_money":{"kept":n,"received":n,"returned":n},…  every kind},
//   "deposits":[{"date":"…","kept":n,"kind":"…","received":n,"returned":n},…]
// one line per day and kind on which a deposit came in or was given back.

#include <string>
#include <vector>

#include "deposits/deposit_cash.hpp"

namespace vora::deposits {

// Appends the two members, names included, separated by a comma.
void append_deposit_report(std::string& out, const std::vector<DayKindDeposits>& rows);

}  // namespace vora::deposits
