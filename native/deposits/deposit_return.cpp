// POST /api/deposits/{id}/return: a deposit given back, in whole or in part.
// What is given back and what the agency keeps add up to the deposit's
// amount (a document is given back with both 0); a kept part needs its
// reason. A deposit is given back once.
#include <string>

#include "deposits/amount_text.hpp"
#include "deposits/deposit_routes.hpp"
#include "deposits/stored_deposit.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/report_period.hpp"
#include "router/request_readers.hpp"

namespace vora::deposits {

namespace {

constexpr std::string_view already_returned = "Cette caution a déjà été rendue.";
constexpr std::string_view invalid_date = "Date de restitution invalide.";
constexpr std::string_view date_before_deposit = "La date de restitution précède la date de la caution.";
constexpr std::string_view missing_reason = "Indiquez la raison de la retenue.";

struct DepositReturn {
  std::string date;
  std::int64_t returned_amount = 0;
  std::int64_t kept_amount = 0;
  std::string kept_reason;
};

std::string sums_message(std::int64_t amount) {
  return "Le montant rendu et le montant retenu doivent faire " + grouped_amount(amount) + " Ar.";
}

// The return the body describes for this deposit, or the French message of its refusal.
std::expected<DepositReturn, std::string> requested_return(const json& body, const json& deposit) {
  DepositReturn given{.date = body_text_field(body, "date"),
                      .returned_amount = ledger::integer_value(body, "returned_amount", 0),
                      .kept_amount = ledger::integer_value(body, "kept_amount", 0),
                      .kept_reason = body_text_field(body, "kept_reason")};
  if (!ledger::calendar_day(given.date)) return std::unexpected(std::string(invalid_date));
  if (given.date < deposit["deposit_date"].get<std::string>()) return std::unexpected(std::string(date_before_deposit));
  const std::int64_t amount = deposit["amount"].get<std::int64_t>();
  // Both parts are amounts of the deposit: neither is below 0, so that their
  // sum is the deposit's only when each is a share of it (and cannot overflow).
  if (given.returned_amount < 0 || given.kept_amount < 0 || given.returned_amount > amount ||
      given.kept_amount != amount - given.returned_amount)
    return std::unexpected(sums_message(amount));
  if (given.kept_amount > 0 && given.kept_reason.empty()) return std::unexpected(std::string(missing_reason));
  return given;
}

std::optional<std::string> reason_kept(const DepositReturn& given) {
  if (given.kept_amount == 0 || given.kept_reason.empty()) return std::nullopt;
  return given.kept_reason;
}

// Written only while the deposit is still held: of two returns sent at once,
// the second changes nothing and is refused.
std::expected<bool, store::Failure> write_return(const RouteContext& context, std::int64_t id,
                                                 const DepositReturn& given) {
  auto statement = context.db.prepare(
      "UPDATE rental_deposits SET returned_date=?2, returned_amount=?3, kept_amount=?4, kept_reason=?5, "
      "returned_at=?6 WHERE id=?1 AND returned_date IS NULL");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, id)
      .bind(2, given.date)
      .bind(3, given.returned_amount)
      .bind(4, given.kept_amount)
      .bind(5, reason_kept(given))
      .bind(6, context.clock.local_timestamp());
  if (auto written = statement->run(); !written) return std::unexpected(written.error());
  return sqlite3_changes(context.db.handle()) == 1;
}

}  // namespace

CommandOutcome return_deposit(const RouteContext& context) {
  const std::int64_t id = path_id(context.path, deposits_prefix, return_suffix);
  const auto deposit = load_deposit(context.db, id);
  if (!deposit) return command_failure(deposit.error());
  if (deposit->is_null()) return error_answer(404, "Caution introuvable.");
  if (!(*deposit)["returned_date"].is_null()) return error_answer(409, already_returned);
  const auto given = requested_return(context.body, *deposit);
  if (!given) return error_answer(400, given.error());
  const auto written = write_return(context, id, *given);
  if (!written) return command_failure(written.error());
  if (!*written) return error_answer(409, already_returned);
  auto returned = load_deposit(context.db, id);
  if (!returned) return command_failure(returned.error());
  return success(json{{"deposit", std::move(*returned)}, {"success", true}});
}

}  // namespace vora::deposits
