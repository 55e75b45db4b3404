/*
 * Deletes first and asks afterwards: no row changed means the id was not there, so no SELECT is
 * needed.
 */
#include "fleet/row_deletion.hpp"

#include <string>

namespace vora::fleet {

CommandOutcome delete_existing_row(const store::Database& db, std::string_view table, std::int64_t id,
                                   std::string_view missing) {
  // A table name cannot be a bound parameter, so it is joined into the text.
  auto statement = db.prepare("DELETE FROM " + std::string(table) + " WHERE id=?1");
  if (!statement) return command_failure(statement.error());
  if (auto deleted = statement->bind(1, id).run(); !deleted) return command_failure(deleted.error());
  if (sqlite3_changes(db.handle()) == 0) return error_answer(404, missing);
  return success_true();
}

}  // namespace vora::fleet
