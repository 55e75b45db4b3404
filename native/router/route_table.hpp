#pragma once
// The route table of the native command: tried in order, first match wins.

#include <span>
#include <string_view>

#include "router/route_context.hpp"

namespace vora {

enum class PathMatch { exact, prefix };

struct Route {
  std::string_view method;
  std::string_view path;    // the whole path (exact) or its prefix
  PathMatch match;
  std::string_view suffix;  // required ending for prefix routes, may be empty
  RouteHandler handler;
};

std::span<const Route> route_table();

// The first route whose method and path match, or nullptr.
const Route* match_route(std::string_view method, std::string_view path);

// 404 answer for a method and path that match no route.
CommandOutcome unknown_route(std::string_view method, std::string_view path);

// Route prefixes, shared with the handlers that read ids from paths.
namespace route_prefix {
inline constexpr std::string_view settings = "/api/settings/";
inline constexpr std::string_view clients = "/api/rental-clients/";
inline constexpr std::string_view movements = "/api/rental-movements/";
inline constexpr std::string_view rentals = "/api/rentals/";
inline constexpr std::string_view undo_suffix = "/undo-last-change";
inline constexpr std::string_view payment_suffix = "/payment";
}  // namespace route_prefix

}  // namespace vora
