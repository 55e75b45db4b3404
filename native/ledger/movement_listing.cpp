// GET /api/rental-movements: every movement as stored, deleted dossiers' too;
// or, with query parameters, one of the lighter views of movement_views.hpp.
#include "ledger/dossier_routes.hpp"
#include "ledger/movement_views.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

CommandOutcome list_all_movements(const RouteContext& context) {
  auto movements = store::record_list_text(
      context.db, "SELECT * FROM rental_movements ORDER BY movement_date DESC, id DESC", store::movement_form());
  if (!movements) return command_failure(movements.error());
  return success(ResponseBody::written(std::move(*movements)));
}

}  // namespace

CommandOutcome list_movements(const RouteContext& context) {
  if (context.query.value("view") == "ids") return list_visible_movement_ids(context);
  if (const std::string_view ids = context.query.value("ids"); !ids.empty()) return list_movements_by_id(context, ids);
  if (const std::string_view dossier = context.query.value("rental_id"); !dossier.empty())
    return list_dossier_movements(context, dossier);
  return list_all_movements(context);
}

}  // namespace vora::ledger
