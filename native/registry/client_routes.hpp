#pragma once
// Routes of the client register.

#include "router/route_context.hpp"

namespace vora::registry {

// GET /api/rental-clients; with ?pieces=count, the records without their
// attachments (client_reads.hpp).
CommandOutcome list_clients(const RouteContext& context);
CommandOutcome create_client(const RouteContext& context);  // POST /api/rental-clients
CommandOutcome update_client(const RouteContext& context);  // PUT /api/rental-clients/{id}
CommandOutcome delete_client(const RouteContext& context);  // DELETE /api/rental-clients/{id}

}  // namespace vora::registry
