#pragma once
// The money of the deposits in the agency's cash: what came in, what went
// back out and what the agency kept, per day and per kind. A deposit comes in
// on its deposit_date; its returned and kept parts count on its
// returned_date, where the kept part becomes the agency's own receipt.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "ledger/report_period.hpp"
#include "store/database.hpp"

namespace vora::deposits {

struct DepositMoney {
  std::int64_t received = 0;
  std::int64_t returned = 0;
  std::int64_t kept = 0;
};

// The cash deposits of one day, for its cash close.
std::expected<DepositMoney, store::Failure> day_cash_deposits(const store::Database& db, const std::string& day);

struct DayKindDeposits {
  std::string date;
  std::string kind;
  DepositMoney money;
};

// Each day and kind of the period on which a deposit came in or was given
// back, by date then kind.
std::expected<std::vector<DayKindDeposits>, store::Failure> period_deposits(const store::Database& db,
                                                                            const ledger::ReportPeriod& period);

}  // namespace vora::deposits
