// A vehicle's papers: insurance, technical inspection, registration card and
// others, each with its period of validity.
#include <algorithm>
#include <string>

#include "fleet/fleet_forms.hpp"
#include "fleet/fleet_routes.hpp"
#include "fleet/paper_kinds.hpp"
#include "fleet/row_deletion.hpp"
#include "fleet/vehicle_holding.hpp"
#include "ledger/working_days.hpp"
#include "router/request_readers.hpp"

namespace vora::fleet {

namespace {

using json = nlohmann::json;

constexpr std::string_view unknown_kind = "Type de papier inconnu.";
constexpr std::string_view invalid_date = "Date de validité invalide.";
constexpr std::string_view unknown_paper = "Papier introuvable.";

// The paper as the body gives it; nothing here is checked until refusal_of_paper has run.
struct NewPaper {
  std::string kind;
  std::string number;
  std::string valid_from;
  std::string valid_until;
  std::string note;
};

NewPaper read_paper(const json& body) {
  return NewPaper{
      .kind = body_text_field(body, "kind"),
      .number = body_text_field(body, "number"),
      .valid_from = body_text_field(body, "valid_from"),
      .valid_until = body_text_field(body, "valid_until"),
      .note = body_text_field(body, "note"),
  };
}

// Either end of the validity period may be left empty. A paper without an end date is stored with
// an empty text, which next_papers in the vehicle register leaves out.
bool blank_or_day(std::string_view text) { return text.empty() || ledger::read_calendar_day(text).has_value(); }

// The kind is checked before the dates, so a paper wrong in both gets the unknown_kind answer.
// Needs no database.
std::optional<CommandOutcome> refusal_of_paper(const NewPaper& paper) {
  if (std::ranges::find(paper_kinds, paper.kind) == paper_kinds.end()) return error_answer(400, unknown_kind);
  if (!blank_or_day(paper.valid_from) || !blank_or_day(paper.valid_until)) return error_answer(400, invalid_date);
  return std::nullopt;
}

CommandOutcome insert_paper(const RouteContext& context, std::int64_t vehicle_id, const NewPaper& paper) {
  auto statement = context.db.prepare(
      "INSERT INTO vehicle_papers (vehicle_id, kind, number, valid_from, valid_until, note, created_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  if (!statement) return command_failure(statement.error());
  // The bind order follows the column list of the INSERT; a column added there needs its parameter
  // number here too.
  statement->bind(1, vehicle_id)
      .bind(2, paper.kind)
      .bind(3, paper.number)
      .bind(4, paper.valid_from)
      .bind(5, paper.valid_until)
      .bind(6, paper.note)
      .bind(7, context.clock.local_timestamp());
  if (auto inserted = statement->run(); !inserted) return command_failure(inserted.error());
  // The id is read right after the insert on the same connection, before another insert can
  // replace it.
  return success(json{{"id", context.db.last_insert_id()}});
}

}  // namespace

CommandOutcome list_papers(const RouteContext& context) {
  const std::int64_t vehicle_id = path_id(context.path, fleet_prefix::vehicles, fleet_prefix::papers_suffix);
  // Without this check an unknown vehicle would look like one that has no papers, which gets an
  // empty list.
  if (auto refused = refusal_of_unknown_vehicle(context.db, vehicle_id)) return std::move(*refused);
  // Papers that end last come first, and those with an empty end date come after the dated ones,
  // since an empty text sorts lowest. For equal end dates the newest id leads.
  auto statement = context.db.prepare(
      "SELECT * FROM vehicle_papers WHERE vehicle_id=?1 ORDER BY valid_until DESC, id DESC");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, vehicle_id);
  auto list = store::read_record_list(*statement, paper_form());
  if (!list) return command_failure(list.error());
  return success(std::move(*list));
}

CommandOutcome add_paper(const RouteContext& context) {
  const std::int64_t vehicle_id = path_id(context.path, fleet_prefix::vehicles, fleet_prefix::papers_suffix);
  const NewPaper paper = read_paper(context.body);
  // The vehicle check and the insert share one transaction, so that the vehicle found is still
  // there when its paper is written. The body is read before, as that needs no database.
  return store::in_transaction(context.db, [&]() -> CommandOutcome {
    if (auto refused = refusal_of_unknown_vehicle(context.db, vehicle_id)) return std::move(*refused);
    if (auto refused = refusal_of_paper(paper)) return std::move(*refused);
    return insert_paper(context, vehicle_id, paper);
  });
}

CommandOutcome delete_paper(const RouteContext& context) {
  // The path carries the paper's own id, without the vehicle's, so no vehicle check is made here.
  const std::int64_t id = path_id(context.path, fleet_prefix::papers);
  return delete_existing_row(context.db, "vehicle_papers", id, unknown_paper);
}

}  // namespace vora::fleet
