#pragma once
// Routes of the rental ledger: dossiers and their movements.

#include "router/route_context.hpp"

namespace vora::ledger {

CommandOutcome list_dossiers(const RouteContext& context);     // GET /api/rentals
CommandOutcome list_movements(const RouteContext& context);    // GET /api/rental-movements
CommandOutcome create_dossier(const RouteContext& context);    // POST /api/rentals
CommandOutcome modify_dossier(const RouteContext& context);    // PUT /api/rentals/{id}
CommandOutcome record_payment(const RouteContext& context);    // POST /api/rentals/{id}/payment
CommandOutcome undo_last_change(const RouteContext& context);  // POST /api/rentals/{id}/undo-last-change
CommandOutcome delete_dossier(const RouteContext& context);    // DELETE /api/rentals/{id}
CommandOutcome delete_movement(const RouteContext& context);   // DELETE /api/rental-movements/{id}

}  // namespace vora::ledger
