#pragma once
// Routes of the deposits ("cautions") held against dossiers. A deposit is
// never a payment: no payment total, dossier figure, closure, undo or movement
// sees it; only the cash journal and the cash close count the money of it.

#include <string_view>

#include "router/route_context.hpp"

namespace vora::deposits {

inline constexpr std::string_view dossier_deposits_suffix = "/deposits";
inline constexpr std::string_view deposits_prefix = "/api/deposits/";
inline constexpr std::string_view return_suffix = "/return";

// POST /api/rentals/{id}/deposits {kind, amount, reference, document, date, note} → {id}.
CommandOutcome take_deposit(const RouteContext& context);

// GET /api/rentals/{id}/deposits: the dossier's deposits, oldest first.
CommandOutcome list_dossier_deposits(const RouteContext& context);

// POST /api/deposits/{id}/return {date, returned_amount, kept_amount, kept_reason}.
CommandOutcome return_deposit(const RouteContext& context);

// GET /api/deposits[?held=1]: {deposits, totals}, every deposit (or those
// still held) with its dossier's name and type, oldest first, and their sums per kind.
CommandOutcome list_deposits(const RouteContext& context);

}  // namespace vora::deposits
