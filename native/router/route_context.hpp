#pragma once
// What a route handler receives: the open connection of this request, the
// normalised method and path, the decoded query parameters, the body, and the
// local clock.

#include <string>
#include <string_view>

#include "router/native_request.hpp"
#include "router/query_parameters.hpp"
#include "store/database.hpp"
#include "store/local_clock.hpp"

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

}  // namespace vora
