#pragma once
// Whole-store routes: backup document, restore and reset. The restore and the
// reset copy the store into its copies folder first (change_copy.hpp), so
// that either can be undone; no copy, no change.

#include "router/route_context.hpp"

namespace vora::store {

CommandOutcome backup_document(const RouteContext& context);  // GET /api/backup/rentals
CommandOutcome restore_store(const RouteContext& context);    // POST /api/restore/rentals
CommandOutcome reset_all(const RouteContext& context);        // POST /api/reset/all

}  // namespace vora::store
