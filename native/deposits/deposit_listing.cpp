// The deposit lists: one dossier's deposits, and every deposit of the agency
// (or those it still holds and owes back) with their sums per kind.
#include <string>

#include "deposits/deposit_kinds.hpp"
#include "deposits/deposit_routes.hpp"
#include "deposits/stored_deposit.hpp"
#include "ledger/stored_dossier.hpp"
#include "router/request_readers.hpp"
#include "router/route_table.hpp"

namespace vora::deposits {

namespace {

constexpr std::string_view dossier_deposits_query =
    "SELECT * FROM rental_deposits WHERE rental_id = ?1 ORDER BY deposit_date, id";

// ?1 is 1 for the deposits still held, 0 for all of them.
constexpr std::string_view agency_deposits_query =
    "SELECT deposit.*, dossier.name AS rental_name, dossier.type AS rental_type FROM rental_deposits AS deposit "
    "LEFT JOIN rentals AS dossier ON dossier.id = deposit.rental_id "
    "WHERE ?1 = 0 OR deposit.returned_date IS NULL ORDER BY deposit.deposit_date, deposit.id";

// Per kind, how many deposits the list holds and their amounts; every kind is
// a member, with 0 when the list has none of it.
json kind_totals(const json& deposits) {
  json totals = json::object();
  for (const std::string_view kind : deposit_kinds)
    totals[std::string(kind)] = json{{"amount", std::int64_t{0}}, {"count", std::int64_t{0}}};
  for (const json& deposit : deposits) {
    const auto kind = totals.find(deposit["kind"].get<std::string>());
    if (kind == totals.end()) continue;  // a kind brought by a document of another program
    (*kind)["amount"] = (*kind)["amount"].get<std::int64_t>() + deposit["amount"].get<std::int64_t>();
    (*kind)["count"] = (*kind)["count"].get<std::int64_t>() + 1;
  }
  return totals;
}

}  // namespace

CommandOutcome list_dossier_deposits(const RouteContext& context) {
  const std::int64_t id = path_id(context.path, route_prefix::rentals, dossier_deposits_suffix);
  const auto dossier = ledger::load_dossier(context.db, id);
  if (!dossier) return command_failure(dossier.error());
  if (dossier->is_null()) return error_answer(404, "Location introuvable.");
  auto deposits = deposit_records(context.db, dossier_deposits_query, id, false);
  if (!deposits) return command_failure(deposits.error());
  return success(std::move(*deposits));
}

CommandOutcome list_deposits(const RouteContext& context) {
  const bool held_only = context.query.value("held") == "1";
  auto deposits = deposit_records(context.db, agency_deposits_query, held_only ? 1 : 0, true);
  if (!deposits) return command_failure(deposits.error());
  json totals = kind_totals(*deposits);
  return success(json{{"deposits", std::move(*deposits)}, {"totals", std::move(totals)}});
}

}  // namespace vora::deposits
