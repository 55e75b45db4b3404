#pragma once
// Routes of the arrears: the late dossiers as of a day, and the follow-up log
// of each late client with its promises to pay.

#include "router/route_context.hpp"

namespace vora::arrears {

inline constexpr std::string_view follow_ups_suffix = "/follow-ups";
inline constexpr std::string_view follow_ups_prefix = "/api/follow-ups/";

// GET /api/arrears?date=YYYY-MM-DD[&mode=sale|daily|onetime]: {date, rows,
// summary}, the late open dossiers (of one mode when asked) as of that day,
// today when no date is given.
CommandOutcome list_arrears(const RouteContext& context);

// POST /api/rentals/{id}/follow-ups {date, channel, note, promise_date,
// promise_amount}: {id} of the follow-up recorded.
CommandOutcome record_follow_up(const RouteContext& context);

// GET /api/rentals/{id}/follow-ups: the dossier's follow-ups, newest first,
// each with its promise_state as of today.
CommandOutcome list_follow_ups(const RouteContext& context);

// DELETE /api/follow-ups/{id}.
CommandOutcome delete_follow_up(const RouteContext& context);

}  // namespace vora::arrears
