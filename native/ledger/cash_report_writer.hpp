#pragma once
// The JSON text of the cash report, members in ascending name order as in
// every object of the core:
//   {"count":N,"days":[{"count":n,"date":"…","total":x},…],
//    "deposit_totals":{…},"deposits":[…]   (deposits/deposit_report.hpp),"from":"…",
//    "method_totals":{"airtel_money":x,"cheque":x,"especes":x,"mvola":x,"non_precise":x,
//                     "orange_money":x,"virement":x},
//    "payments":[{"amount":x,"brand":"…","client_name":"…","created_at":"…","id":n,
//                 "mode":"…","movement_date":"…","note":"…","payment_method":"…"|null,
//                 "payment_reference":"…"|null,"rental_id":n|null,"rental_type":"…","type":"…"},…],
//    "to":"…","totals":{"all":x,"daily":x,"onetime":x,"sale":x}}
// Amounts are written as the core writes every real (5000 → 5000.0). The
// payments are written row by row as the statement gives them.

#include <expected>
#include <string>

#include "deposits/deposit_cash.hpp"
#include "ledger/cash_report_figures.hpp"
#include "ledger/report_period.hpp"
#include "store/database.hpp"

namespace vora::ledger {

// The report, or the store's failure when a payment row cannot be read
// (a value of an unexpected kind fails as in the movement records).
std::expected<std::string, store::Failure> cash_report_text(const ReportPeriod& period, const CashFigures& figures,
                                                            const MethodSums& method_totals,
                                                            store::Statement& payments,
                                                            const std::vector<deposits::DayKindDeposits>& deposit_lines);

}  // namespace vora::ledger
