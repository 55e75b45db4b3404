// POST /api/rentals/{id}/deposits: a deposit left on a dossier. Money comes by
// one of the modes of payment with its amount; a document is left as it is,
// with amount 0. Nothing of the dossier itself changes.
#include <string>

#include "deposits/deposit_kinds.hpp"
#include "deposits/deposit_routes.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/report_period.hpp"
#include "ledger/stored_dossier.hpp"
#include "router/request_readers.hpp"
#include "router/route_table.hpp"

namespace vora::deposits {

namespace {

// Refusals travel as views of these constants, which last as long as the program, so
// requested_deposit can return them without a copy.
constexpr std::string_view unknown_kind = "Type de caution inconnu.";
constexpr std::string_view invalid_date = "Date de caution invalide.";
constexpr std::string_view invalid_amount = "Montant de caution invalide.";
constexpr std::string_view missing_document = "Indiquez le document laissé en caution.";

struct NewDeposit {
  std::int64_t rental_id = 0;
  std::string kind;
  std::int64_t amount = 0;
  std::string reference;
  std::string document;
  std::string date;
  std::string note;
};

// The deposit the body describes, or the French message of its refusal.
std::expected<NewDeposit, std::string_view> requested_deposit(const json& body, std::int64_t rental_id) {
  // The members are read before the first check, so the order of the checks alone decides which
  // message a body with several faults gets: kind, then date, then document or amount.
  NewDeposit deposit{.rental_id = rental_id,
                     .kind = body_text_field(body, "kind"),
                     .amount = ledger::integer_value(body, "amount", 0),
                     .reference = body_text_field(body, "reference"),
                     .document = body_text_field(body, "document"),
                     .date = body_text_field(body, "date"),
                     .note = body_text_field(body, "note")};
  if (!is_deposit_kind(deposit.kind)) return std::unexpected(unknown_kind);
  if (!ledger::calendar_day(deposit.date)) return std::unexpected(invalid_date);
  // A document needs its description, while money needs an amount of at least 1: the fallback of 0
  // used above for the amount is refused here.
  if (deposit.kind == document_kind) {
    if (deposit.document.empty()) return std::unexpected(missing_document);
    // An amount sent along with a document is overwritten, not refused: 5000 is stored as 0, so
    // held_amounts adds nothing for it.
    deposit.amount = 0;  // a document is worth nothing in the cash
  } else if (deposit.amount <= 0) {
    return std::unexpected(invalid_amount);
  }
  return deposit;
}

// returned_date is not set here; held_amounts and write_return count a deposit as held while that
// column is null.
std::expected<std::int64_t, store::Failure> insert_deposit(const RouteContext& context, const NewDeposit& deposit) {
  auto statement = context.db.prepare(
      "INSERT INTO rental_deposits (rental_id, kind, amount, reference, document, deposit_date, note, created_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, deposit.rental_id)
      .bind(2, deposit.kind)
      .bind(3, deposit.amount)
      .bind(4, deposit.reference)
      .bind(5, deposit.document)
      .bind(6, deposit.date)
      .bind(7, deposit.note)
      .bind(8, context.clock.local_timestamp());
  if (auto written = statement->run(); !written) return std::unexpected(written.error());
  // Read straight after the insert, since a later insert on the same connection would change the
  // last id.
  return context.db.last_insert_id();
}

}  // namespace

// The dossier is looked up before the body is checked, so an unknown id answers 404 even when the
// body is invalid too.
CommandOutcome take_deposit(const RouteContext& context) {
  const std::int64_t id = path_id(context.path, route_prefix::rentals, dossier_deposits_suffix);
  const auto dossier = ledger::load_dossier(context.db, id);
  if (!dossier) return command_failure(dossier.error());
  if (dossier->is_null()) return error_answer(404, "Location introuvable.");
  const auto deposit = requested_deposit(context.body, id);
  if (!deposit) return error_answer(400, deposit.error());
  const auto written = insert_deposit(context, *deposit);
  if (!written) return command_failure(written.error());
  return success(json{{"id", *written}});
}

}  // namespace vora::deposits
