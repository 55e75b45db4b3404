// GET /api/reports/cash?from=YYYY-MM-DD&to=YYYY-MM-DD: what the cash drawer
// took over a period. The period is checked first (400 with its message);
// then one grouped query gives the sums of each date, in all and per mode,
// a second their sums per mode of payment, a third the deposits' money per day and kind, and a fourth the
// payments themselves, written as they are read.
#include "deposits/deposit_cash.hpp"
#include "ledger/cash_report_figures.hpp"
#include "ledger/cash_report_queries.hpp"
#include "ledger/cash_report_writer.hpp"
#include "ledger/report_period.hpp"
#include "ledger/report_routes.hpp"

namespace vora::ledger {

CommandOutcome cash_report(const RouteContext& context) {
  const auto period = read_report_period(context.query);
  if (!period) return error_answer(400, period.error());
  const auto groups = period_date_groups(context.db, *period);
  if (!groups) return command_failure(groups.error());
  const auto method_totals = period_method_sums(context.db, *period);
  if (!method_totals) return command_failure(method_totals.error());
  const auto deposit_lines = deposits::period_deposits(context.db, *period);
  if (!deposit_lines) return command_failure(deposit_lines.error());
  auto payments = period_payments(context.db, *period);
  if (!payments) return command_failure(payments.error());
  auto text = cash_report_text(*period, cash_figures(*period, *groups), *method_totals, *payments, *deposit_lines);
  if (!text) return command_failure(text.error());
  return success(ResponseBody::written(std::move(*text)));
}

}  // namespace vora::ledger
