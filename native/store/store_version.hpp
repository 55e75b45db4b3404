#pragma once
// GET /api/store/version: a token that changes whenever the store's file is
// written, by this program or any other (vora-request, a second window, a
// copy put in its place). The page keeps the token of its last whole reading
// and skips a reload when it has not changed.
//
// The token joins SQLite's file change counter (header bytes 24–27, which
// every writing transaction increments in the rollback-journal mode this
// store uses) to the file's size and modification time: a file put over the
// store from elsewhere may carry a counter already seen. It is read under a
// read transaction, so no writer is half-way through. The counter leads the
// token: after one write of its own, the page tells by the counter having
// moved by exactly one that nobody else wrote meanwhile.

#include <expected>
#include <string>

#include "router/route_context.hpp"
#include "store/database.hpp"

namespace vora::store {

std::expected<std::string, Failure> store_version(const Database& db);

CommandOutcome read_store_version(const RouteContext& context);  // GET /api/store/version

}  // namespace vora::store
