// GET /api/rental-movements?rental_id=N: one dossier's movements, in the
// record form and order of the full list.
#include "ledger/movement_views.hpp"
#include "router/request_readers.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

// The id settles the order among movements of one date.
constexpr std::string_view dossier_movements_query =
    "SELECT * FROM rental_movements WHERE rental_id=?1 ORDER BY movement_date DESC, id DESC";

}  // namespace

CommandOutcome list_dossier_movements(const RouteContext& context, std::string_view rental_id) {
  // Text that is not a strict decimal gets a 400 before any query is prepared, so it can't pass
  // for a dossier without movements.
  const std::optional<std::int64_t> dossier = read_strict_decimal(rental_id);
  if (!dossier) return error_answer(400, "Paramètre rental_id invalide.");
  auto statement = context.db.prepare(dossier_movements_query);
  if (!statement) return command_failure(statement.error());
  statement->bind(1, *dossier);
  std::string text;
  // A failure partway through the rows leaves by command_failure, so a partly filled text is never
  // sent as the answer.
  if (auto written = store::append_record_list(text, *statement, store::movement_form()); !written)
    return command_failure(written.error());
  return success(ResponseBody::written(std::move(text)));
}

}  // namespace vora::ledger
