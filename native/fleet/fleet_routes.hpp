#pragma once
// Routes of the fleet register: the vehicles, their papers and services, and
// the papers that must be renewed soon.

#include <string_view>

#include "router/route_context.hpp"

namespace vora::fleet {

namespace fleet_prefix {
inline constexpr std::string_view vehicles = "/api/vehicles/";
inline constexpr std::string_view papers = "/api/vehicle-papers/";
inline constexpr std::string_view services = "/api/vehicle-services/";
inline constexpr std::string_view papers_suffix = "/papers";
inline constexpr std::string_view services_suffix = "/services";
}  // namespace fleet_prefix

CommandOutcome list_vehicles(const RouteContext& context);    // GET /api/vehicles
CommandOutcome create_vehicle(const RouteContext& context);   // POST /api/vehicles
CommandOutcome update_vehicle(const RouteContext& context);   // PUT /api/vehicles/{id}
CommandOutcome delete_vehicle(const RouteContext& context);   // DELETE /api/vehicles/{id}
CommandOutcome list_papers(const RouteContext& context);      // GET /api/vehicles/{id}/papers
CommandOutcome add_paper(const RouteContext& context);        // POST /api/vehicles/{id}/papers
CommandOutcome delete_paper(const RouteContext& context);     // DELETE /api/vehicle-papers/{id}
CommandOutcome list_services(const RouteContext& context);    // GET /api/vehicles/{id}/services
CommandOutcome add_service(const RouteContext& context);      // POST /api/vehicles/{id}/services
CommandOutcome delete_service(const RouteContext& context);   // DELETE /api/vehicle-services/{id}
CommandOutcome paper_alerts(const RouteContext& context);     // GET /api/vehicles/alerts

}  // namespace vora::fleet
