#pragma once
// The two queries of the cash report over one period: its payments, one row
// each with the dossier's brand, and their sums grouped by movement date, in
// all and per mode. A payment is a "versement" or "paiement_capitaux"
// movement whose date's first ten characters lie within the period; its mode
// comes from its own rental_type, kept also when its dossier was deleted:
// "daily_simple" is daily, a type beginning with "one_time_" is onetime, any
// other (or none) is sale.

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <vector>

#include "ledger/report_period.hpp"
#include "store/database.hpp"

namespace vora::ledger {

// The payments of the period, ordered by movement_date then id, with the
// columns id, rental_id, client_name, rental_type, movement_date, type,
// amount, note, created_at, brand and mode. NULL texts come as "" (brand too,
// when the dossier no longer exists); rental_id and amount as stored.
std::expected<store::Statement, store::Failure> period_payments(const store::Database& db,
                                                               const ReportPeriod& period);

// The sums of one mode, or of all of them.
struct ModeSums {
  double all = 0;
  double daily = 0;
  double onetime = 0;
  double sale = 0;
};

// The payments of one movement_date: how many, and their amounts summed (a
// missing amount counts 0), added in id order.
struct DateGroup {
  std::string movement_date;
  std::int64_t count = 0;
  ModeSums sums;
};

// The period's payments grouped by movement_date, in ascending date order.
std::expected<std::vector<DateGroup>, store::Failure> period_date_groups(const store::Database& db,
                                                                        const ReportPeriod& period);

// The period's payments summed per mode of payment: every mode of
// payment_methods and unspecified_method (payments without a known mode) is a
// key, with 0 when no payment has it; keys in ascending order.
using MethodSums = std::map<std::string, double, std::less<>>;
std::expected<MethodSums, store::Failure> period_method_sums(const store::Database& db, const ReportPeriod& period);

// The SQL text of the two queries, with the parameters ?1 the first day, ?2
// the last day and ?3 after_day of the last day; for measuring the queries on their own.
const std::string& cash_payments_sql();
const std::string& cash_date_groups_sql();

}  // namespace vora::ledger
