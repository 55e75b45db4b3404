#pragma once
// Routes that read and write one setting.

#include "router/route_context.hpp"

namespace vora::registry {

CommandOutcome read_setting(const RouteContext& context);   // GET /api/settings/{key}
CommandOutcome write_setting(const RouteContext& context);  // POST /api/settings

}  // namespace vora::registry
