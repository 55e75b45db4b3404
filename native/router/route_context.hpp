#pragma once
// What a route handler receives: the open connection of this request, the
// normalised method and path, the decoded query parameters, the body, and the
// local clock.

#include <filesystem>
#include <string>
#include <string_view>

#include "router/native_request.hpp"
#include "router/query_parameters.hpp"
#include "store/database.hpp"
#include "store/local_clock.hpp"
#include "store/store_condition.hpp"

namespace vora {

struct RouteContext {
  const store::Database& db;
  const std::string& method;  // normalised
  const std::string& path;    // normalised
  const QueryParameters& query;  // read from the request path as sent
  const json& body;
  const store::LocalClock& clock;
  std::string_view initial_pin;
};

using RouteHandler = CommandOutcome (*)(const RouteContext&);

// What a route on the store's file receives instead of a connection: the
// routes of the automatic copies, which must answer even when the store is
// damaged and may not be opened.
struct FileRouteContext {
  const std::filesystem::path& store_path;
  const json& body;
  const QueryParameters& query;
  const store::LocalClock& clock;
  store::StoreCondition* condition;  // null where no start-up check runs (tools, tests)
};

using FileRouteHandler = CommandOutcome (*)(const FileRouteContext&);

}  // namespace vora
