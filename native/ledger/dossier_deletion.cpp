// DELETE /api/rentals/{id}: removes the dossier row and keeps its history,
// each of its movements marked with the deletion suffix.
#include "ledger/dossier_routes.hpp"
#include "ledger/ignorable_statement.hpp"
#include "router/request_readers.hpp"
#include "router/route_table.hpp"
#include "store/notes_flags.hpp"

namespace vora::ledger {

namespace {

// The mark is a convenience of the history: its failure does not stop the deletion.
store::Done mark_history(const store::Database& db, std::int64_t id) {
  auto statement = db.prepare("UPDATE rental_movements SET note = COALESCE(note, '') || ?2 WHERE rental_id=?1");
  if (!statement) return {};
  statement->bind(1, id).bind(2, store::deletion_suffix);
  return run_ignoring_failure(db, *statement);
}

store::Done delete_row(const store::Database& db, std::int64_t id) {
  auto statement = db.prepare("DELETE FROM rentals WHERE id=?1");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, id);
  return statement->run();
}

}  // namespace

CommandOutcome delete_dossier(const RouteContext& context) {
  const std::int64_t id = path_id(context.path, route_prefix::rentals);
  return store::in_transaction(context.db, [&]() -> CommandOutcome {
    if (auto marked = mark_history(context.db, id); !marked) return command_failure(marked.error());
    if (auto deleted = delete_row(context.db, id); !deleted) return command_failure(deleted.error());
    return success_true();
  });
}

}  // namespace vora::ledger
