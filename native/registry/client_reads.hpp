#pragma once
// Reads of the client register that leave the photographs where they are
// needed: the lists read every client without its attachments, and the client
// form, the viewer and the printed documents read one client whole.

#include <string_view>

#include "router/route_context.hpp"

namespace vora::registry {

// GET /api/rental-clients?pieces=count: the client records in the listing's
// order, each without `pieces_json` and with `pieces_count`, the number of its
// attachments.
inline constexpr std::string_view pieces_parameter = "pieces";
inline constexpr std::string_view pieces_as_count = "count";
CommandOutcome list_clients_without_pieces(const RouteContext& context);

// GET /api/rental-clients/{id}: the client record with its attachments;
// 404 "Client introuvable." when no client has that id.
inline constexpr std::string_view client_not_found = "Client introuvable.";
CommandOutcome read_client(const RouteContext& context);

}  // namespace vora::registry
