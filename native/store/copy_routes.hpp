#pragma once
// Routes of the automatic copies.
//
// On the store's file, answered without opening the store (they serve a
// damaged store as well as a sound one):
//   GET  /api/store/condition   what the start-up check found
//   GET  /api/copies            the copies, newest first, with what each holds
//                               (?checked=1: only those that pass SQLite's check)
//   POST /api/store/recover     {name}: a damaged store set aside, the copy put
//                               in its place
//   GET  /api/copies/second-folder   the second folder and its state
//   POST /api/copies/second-folder   {folder}: chosen (empty: none), newest copy
//                               written there at once
// On the open store, like every other route:
//   POST /api/copies/restore    {name}: the copy put over a sound store, which
//                               is itself copied first

#include <string_view>

#include "router/route_context.hpp"
#include "store/store_condition.hpp"

namespace vora {

struct FileRoute {
  std::string_view method;
  std::string_view path;
  FileRouteHandler handler;
};

}  // namespace vora

namespace vora::store {

// The route on the store's file for this normalised method and path, or nullptr.
const FileRoute* match_file_route(std::string_view method, std::string_view path);

// The answer of every other route while the store is damaged: the command
// failure a request on that file would meet, with the store's own message,
// and without the file being opened (nor written) again.
CommandOutcome damaged_store_refusal(const StoreCondition& condition);

CommandOutcome restore_copy(const RouteContext& context);  // POST /api/copies/restore

}  // namespace vora::store
