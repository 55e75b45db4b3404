#pragma once
// Routes of the client register.

#include <cstdint>
#include <expected>

#include "router/route_context.hpp"

namespace vora::registry {

// Writes a client from the client fields of a body whose names were found
// present, as POST /api/rental-clients does; answers the new id. Shared with
// the spreadsheet import.
std::expected<std::int64_t, store::Failure> write_new_client(const store::Database& db, const store::LocalClock& clock,
                                                             const json& body);

// GET /api/rental-clients; with ?pieces=count, the records without their
// attachments (client_reads.hpp).
CommandOutcome list_clients(const RouteContext& context);
CommandOutcome create_client(const RouteContext& context);  // POST /api/rental-clients
CommandOutcome update_client(const RouteContext& context);  // PUT /api/rental-clients/{id}
CommandOutcome delete_client(const RouteContext& context);  // DELETE /api/rental-clients/{id}

}  // namespace vora::registry
