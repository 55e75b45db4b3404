/*
 * Resolves a request's method and path to a handler by a linear walk over one constant array.
 * match_route tries the rows through path_matches and returns the address of the row that fits, so
 * the caller reaches the handler through it. When it returns nullptr, unknown_route can build the
 * 404 answer. The array never changes at run time, so the rows need no lock and the returned
 * pointers stay valid for the whole run.
 */
#include "router/route_table.hpp"

#include <array>
#include <string>

#include "arrears/arrears_routes.hpp"
#include "deposits/deposit_routes.hpp"
#include "fleet/fleet_routes.hpp"
#include "import/import_route.hpp"
#include "ledger/dossier_routes.hpp"
#include "ledger/report_routes.hpp"
#include "registry/client_reads.hpp"
#include "registry/client_routes.hpp"
#include "registry/settings_routes.hpp"
#include "store/backup_routes.hpp"
#include "store/copy_routes.hpp"
#include "store/reduction_copy.hpp"
#include "store/store_version.hpp"

namespace vora {

namespace {

using enum PathMatch;
namespace p = route_prefix;
namespace f = fleet::fleet_prefix;

// A prefix row with an empty suffix takes whatever follows its prefix, further slashes included:
// PUT /api/rentals/7/payment goes to ledger::modify_dossier. A narrower row of the same method and
// prefix must therefore stand above it, or it is never reached. Rows that share method and prefix
// but have suffixes that cannot both end one path, such as the POST rows for undo and payment, may
// stand in either order.
constexpr std::array routes = {
    Route{"GET", p::settings, prefix, {}, registry::read_setting},
    Route{"GET", "/api/rental-clients", exact, {}, registry::list_clients},
    Route{"GET", "/api/rental-movements", exact, {}, ledger::list_movements},
    Route{"GET", "/api/rentals", exact, {}, ledger::list_dossiers},
    Route{"GET", p::rentals, prefix, arrears::follow_ups_suffix, arrears::list_follow_ups},
    Route{"PUT", p::clients, prefix, {}, registry::update_client},
    Route{"PUT", p::rentals, prefix, {}, ledger::modify_dossier},
    Route{"GET", "/api/backup/rentals", exact, {}, store::backup_document},
    Route{"DELETE", p::clients, prefix, {}, registry::delete_client},
    Route{"DELETE", p::movements, prefix, {}, ledger::delete_movement},
    Route{"DELETE", arrears::follow_ups_prefix, prefix, {}, arrears::delete_follow_up},
    Route{"DELETE", p::rentals, prefix, {}, ledger::delete_dossier},
    Route{"POST", "/api/settings", exact, {}, registry::write_setting},
    Route{"POST", "/api/rental-clients", exact, {}, registry::create_client},
    Route{"POST", "/api/rentals", exact, {}, ledger::create_dossier},
    Route{"POST", p::rentals, prefix, p::undo_suffix, ledger::undo_last_change},
    Route{"POST", p::rentals, prefix, p::payment_suffix, ledger::record_payment},
    Route{"POST", p::rentals, prefix, arrears::follow_ups_suffix, arrears::record_follow_up},
    Route{"POST", "/api/reset/all", exact, {}, store::reset_all},
    Route{"POST", "/api/restore/rentals", exact, {}, store::restore_store},
    Route{"POST", "/api/copies/restore", exact, {}, store::restore_copy},
    Route{"GET", "/api/reports/cash", exact, {}, ledger::cash_report},
    Route{"GET", "/api/payment-references", exact, {}, ledger::find_payment_reference},
    Route{"GET", "/api/cash-closes", exact, {}, ledger::list_cash_closes},
    Route{"GET", "/api/store/version", exact, {}, store::read_store_version},
    Route{"POST", "/api/cash-closes", exact, {}, ledger::record_cash_close},
    Route{"GET", "/api/arrears", exact, {}, arrears::list_arrears},
    Route{"GET", p::clients, prefix, {}, registry::read_client},
    Route{"POST", "/api/copies/before-photo-reduction", exact, {}, store::copy_before_photo_reduction},
    Route{"POST", p::rentals, prefix, deposits::dossier_deposits_suffix, deposits::take_deposit},
    Route{"GET", p::rentals, prefix, deposits::dossier_deposits_suffix, deposits::list_dossier_deposits},
    Route{"POST", deposits::deposits_prefix, prefix, deposits::return_suffix, deposits::return_deposit},
    Route{"GET", "/api/deposits", exact, {}, deposits::list_deposits},
    // The fleet register: the alerts before the vehicle routes whose prefix they share.
    Route{"GET", "/api/vehicles", exact, {}, fleet::list_vehicles},
    Route{"GET", "/api/vehicles/alerts", exact, {}, fleet::paper_alerts},
    Route{"GET", f::vehicles, prefix, f::papers_suffix, fleet::list_papers},
    Route{"GET", f::vehicles, prefix, f::services_suffix, fleet::list_services},
    Route{"POST", "/api/vehicles", exact, {}, fleet::create_vehicle},
    Route{"POST", f::vehicles, prefix, f::papers_suffix, fleet::add_paper},
    Route{"POST", f::vehicles, prefix, f::services_suffix, fleet::add_service},
    Route{"PUT", f::vehicles, prefix, {}, fleet::update_vehicle},
    Route{"DELETE", f::vehicles, prefix, {}, fleet::delete_vehicle},
    Route{"DELETE", f::papers, prefix, {}, fleet::delete_paper},
    Route{"DELETE", f::services, prefix, {}, fleet::delete_service},
    Route{"POST", "/api/import", exact, {}, import::import_sheet},
};

// The start and the end are tested separately and what lies between them is not looked at:
// /api/rentals/12/payment fits p::rentals with p::payment_suffix whatever stands in place of 12.
// Reading and checking the id is left to the handler. An empty suffix ends every string, so such a
// row tests the prefix alone.
bool path_matches(const Route& route, std::string_view path) {
  // An exact row ignores its suffix and compares the whole path, so /api/rentals/ with a final
  // slash is not /api/rentals.
  if (route.match == exact) return path == route.path;
  return path.starts_with(route.path) && path.ends_with(route.suffix);
}

}  // namespace

// A view of the static array, not a copy; it stays valid for the whole run.
std::span<const Route> route_table() { return routes; }

const Route* match_route(std::string_view method, std::string_view path) {
  for (const Route& route : routes) {
    // The method is compared byte for byte, so "get" does not match "GET". A path known only under
    // another method falls through to nullptr like an unknown one.
    if (route.method == method && path_matches(route, path)) return &route;
  }
  return nullptr;
}

CommandOutcome unknown_route(std::string_view method, std::string_view path) {
  // The views are turned into strings first because a std::string and a std::string_view are not
  // joined by + here.
  return error_answer(404, "Route native inconnue: " + std::string(method) + " " + std::string(path));
}

}  // namespace vora
