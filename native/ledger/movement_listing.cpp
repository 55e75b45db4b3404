// GET /api/rental-movements: every movement as stored, deleted dossiers' too.
#include "ledger/dossier_routes.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

CommandOutcome list_movements(const RouteContext& context) {
  auto movements = store::record_list_text(
      context.db, "SELECT * FROM rental_movements ORDER BY movement_date DESC, id DESC", store::movement_form());
  if (!movements) return command_failure(movements.error());
  return success(ResponseBody::written(std::move(*movements)));
}

}  // namespace vora::ledger
