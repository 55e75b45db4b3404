#pragma once
// Routes of the ledger's reports.

#include "router/route_context.hpp"

namespace vora::ledger {

// GET /api/reports/cash?from=YYYY-MM-DD&to=YYYY-MM-DD: the payments of the
// period with their totals per day and per mode.
CommandOutcome cash_report(const RouteContext& context);

// GET /api/payment-references?method=M&reference=R: {"duplicate": the latest
// payment of mode M carrying reference R (amount, client_name, id,
// movement_date, rental_id), or null}; 400 for an unknown mode.
CommandOutcome find_payment_reference(const RouteContext& context);

// GET /api/cash-closes?date=YYYY-MM-DD: the day's closes, newest first, with
// the cash expected now and whether the newest close is to be reviewed.
CommandOutcome list_cash_closes(const RouteContext& context);

// POST /api/cash-closes {date, counted, note}: records a close of the day's
// cash with the cash expected at this moment.
CommandOutcome record_cash_close(const RouteContext& context);

}  // namespace vora::ledger
