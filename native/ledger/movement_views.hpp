#pragma once
// The lighter views of GET /api/rental-movements, chosen by its query
// parameters (without any of them the route lists every movement):
//   ?view=ids&types=…&text=…&date=…&sort=…  the ids the history panel shows, in its order
//   ?ids=I1,I2,…                            the movements with these ids, in that order
//   ?rental_id=N                            one dossier's movements
// The first of these three present and not empty is the one answered.

#include <string_view>

#include "router/route_context.hpp"

namespace vora::ledger {

CommandOutcome list_visible_movement_ids(const RouteContext& context);
CommandOutcome list_movements_by_id(const RouteContext& context, std::string_view ids);
CommandOutcome list_dossier_movements(const RouteContext& context, std::string_view rental_id);

}  // namespace vora::ledger
