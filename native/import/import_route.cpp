/*
 * Imports a sheet in two phases: plan_import reads the tabs and the register and checks the rows
 * without writing, then write_plan stores the result. The plan carries the lines, the errors, the
 * matcher with its new clients, and the dossier count, and the answer is built from it in each
 * outcome. A dry run or a plan with errors stops before the copy of the store. Otherwise the copy,
 * the transaction and the rotation of copies follow in that order.
 */
#include "import/import_route.hpp"

#include <string>
#include <vector>

#include "import/client_matching.hpp"
#include "import/import_line.hpp"
#include "import/sheet_values.hpp"
#include "ledger/dossier_creation.hpp"
#include "registry/client_routes.hpp"
#include "store/change_copy.hpp"

namespace vora::import {

namespace {

using json = nlohmann::json;

// Far above an agency's books; a longer body is a wrong file.
constexpr std::size_t most_rows = 20000;

// A line kept for writing, with the client it names.
struct PlannedLine {
  // Only lines without errors get here, so its values can be written as they stand.
  ImportLine line;
  ClientChoice client;
};

struct ImportPlan {
  std::vector<PlannedLine> lines;
  std::vector<LineError> errors;
  ClientMatcher clients;
  // Counts planned lines that carry a dossier; lines that only name a client are left out.
  std::size_t dossier_count = 0;
};

std::expected<ImportPlan, store::Failure> plan_import(const RouteContext& context, const json& rows) {
  auto tabs = read_agency_tabs(context.db);
  if (!tabs) return std::unexpected(tabs.error());
  auto clients = ClientMatcher::of_register(context.db);
  if (!clients) return std::unexpected(clients.error());
  ImportPlan plan{{}, {}, std::move(*clients), 0};
  const std::string today = context.clock.local_date();
  std::int64_t position = 0;
  for (const json& row : rows) {
    CheckedLine checked = check_line(row, ++position, *tabs, today);
    plan.errors.insert(plan.errors.end(), checked.errors.begin(), checked.errors.end());
    // Blank and refused lines leave before the matching, so a person named only by refused lines
    // is not counted as a new client.
    if (!checked.line) continue;
    // Must come before the line is moved into the plan below.
    const ClientChoice client = plan.clients.choose(checked.line->client);
    if (checked.line->dossier) ++plan.dossier_count;
    plan.lines.push_back({std::move(*checked.line), client});
  }
  return plan;
}

// The card is stored without blanks, the form in which ClientMatcher compares it.
json client_form_body(const ImportedClient& client) {
  return json{{"address", client.address}, {"cin", without_blanks(client.cin)},         {"nom", client.nom},
              {"phone", client.phone},     {"prenoms", client.prenoms}, {"rental_type", client.rental_type}};
}

store::Done write_plan(const RouteContext& context, const ImportPlan& plan) {
  // Filled in the order of new_clients(), so the index in a ClientChoice also finds the id here.
  std::vector<std::int64_t> new_ids;
  new_ids.reserve(plan.clients.new_clients().size());
  for (const ImportedClient& client : plan.clients.new_clients()) {
    auto id = registry::write_new_client(context.db, context.clock, client_form_body(client));
    if (!id) return std::unexpected(id.error());
    new_ids.push_back(*id);
  }
  // Clients come before dossiers because a dossier's body needs the client's id. A client already
  // in the register is not updated from the sheet.
  for (const PlannedLine& planned : plan.lines) {
    if (!planned.line.dossier) continue;
    const std::int64_t client_id = planned.client.existing_id.value_or(new_ids[planned.client.new_client]);
    const json body = dossier_form_body(*planned.line.dossier, client_id, planned.client.name);
    if (auto id = ledger::write_new_dossier(context.db, context.clock, body); !id) return std::unexpected(id.error());
  }
  return {};
}

json errors_json(const std::vector<LineError>& errors) {
  json list = json::array();
  for (const LineError& error : errors)
    list.push_back(json{{"column", error.column}, {"line", error.line}, {"message", error.message}});
  return list;
}

json answer_of(const ImportPlan& plan, bool written_or_checked) {
  // A real import stopped by errors answers zeros, as nothing was written. A dry run with errors
  // still counts its good lines.
  const auto count = [&](std::size_t value) { return written_or_checked ? value : 0; };
  return json{{"clients_created", count(plan.clients.new_clients().size())},
              {"clients_matched", count(plan.clients.matched_count())},
              {"dossiers_created", count(plan.dossier_count)},
              {"errors", errors_json(plan.errors)}};
}

// Only an explicit false (or no member) writes: a `dry_run` of any other
// value checks only, so that a request in doubt never writes.
bool asks_dry_run(const json& body) {
  const auto member = body.find("dry_run");
  if (member == body.end() || member->is_null()) return false;
  // The text "false" or the number 0 is not the boolean false, so either one checks only.
  return !(member->is_boolean() && !member->get<bool>());
}

}  // namespace

CommandOutcome import_sheet(const RouteContext& context) {
  const json* rows = context.body.is_object() && context.body.contains("rows") ? &context.body["rows"] : nullptr;
  if (rows == nullptr || !rows->is_array()) return error_answer(400, "Aucune ligne à importer.");
  // The number in the message must follow most_rows.
  if (rows->size() > most_rows) return error_answer(400, "Fichier trop long : 20 000 lignes au plus.");
  const bool dry_run = asks_dry_run(context.body);
  const auto plan = plan_import(context, *rows);
  if (!plan) return command_failure(plan.error());
  if (dry_run) return success(answer_of(*plan, true));
  if (!plan->errors.empty()) return success(answer_of(*plan, false));
  // Made only once the plan has no errors, and before the first write; if the copy fails, the
  // import stops with the store's data unchanged.
  if (auto copied = store::copy_before_change(context.db, store::CopyReason::before_import, context.clock); !copied)
    return command_failure(copied.error());
  const auto written = store::in_transaction(context.db, [&] { return write_plan(context, *plan); });
  if (!written) return command_failure(written.error());
  // Reached only when the transaction has succeeded, so a failed import does not rotate the
  // copies.
  store::rotate_copies_after_change(context.db, context.clock);
  return success(answer_of(*plan, true));
}

}  // namespace vora::import
