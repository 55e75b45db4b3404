#pragma once
// Whole-store routes: backup document, restore and reset.

#include "router/route_context.hpp"

namespace vora::store {

CommandOutcome backup_document(const RouteContext& context);  // GET /api/backup/rentals
CommandOutcome restore_store(const RouteContext& context);    // POST /api/restore/rentals
CommandOutcome reset_all(const RouteContext& context);        // POST /api/reset/all

}  // namespace vora::store
