// DELETE /api/rental-movements/{id}: removes one movement of any type; the
// dossier row is left as it is.
#include "ledger/dossier_routes.hpp"
#include "router/request_readers.hpp"
#include "router/route_table.hpp"

namespace vora::ledger {

CommandOutcome delete_movement(const RouteContext& context) {
  auto statement = context.db.prepare("DELETE FROM rental_movements WHERE id=?1");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, path_id(context.path, route_prefix::movements));
  if (auto deleted = statement->run(); !deleted) return command_failure(deleted.error());
  return success_true();
}

}  // namespace vora::ledger
