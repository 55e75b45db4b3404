#pragma once
// Routes of the ledger's reports.

#include "router/route_context.hpp"

namespace vora::ledger {

// GET /api/reports/cash?from=YYYY-MM-DD&to=YYYY-MM-DD: the payments of the
// period with their totals per day and per mode.
CommandOutcome cash_report(const RouteContext& context);

}  // namespace vora::ledger
