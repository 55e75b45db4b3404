// POST /api/rentals/{id}/payment: records one payment, recomputes the figures
// and closes the dossier by itself when nothing remains to be paid. The update,
// the payment movement and the closure movement are written together or not
// at all.
#include <cmath>
#include <cstdio>
#include <string>

#include "fleet/vehicle_holding.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/dossier_figures.hpp"
#include "ledger/stored_dossier.hpp"
#include "ledger/dossier_routes.hpp"
#include "ledger/ignorable_statement.hpp"
#include "ledger/movement_writer.hpp"
#include "ledger/payment_method.hpp"
#include "ledger/payment_totals.hpp"
#include "router/request_readers.hpp"
#include "router/route_table.hpp"
#include "store/notes_flags.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

constexpr std::string_view default_settling_note = "Payement des capitaux (dossier cloturé)";

store::Done update_dossier_state(const store::Database& db, std::int64_t id, std::int64_t paid_days, bool closing) {
  auto statement = db.prepare("UPDATE rentals SET paid_days=?1, is_completed=?2 WHERE id=?3");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, paid_days).bind(2, closing ? 1 : 0).bind(3, id);
  return statement->run();
}

// Nearest whole number, halves away from zero, in plain digits.
std::string whole_amount(double amount) {
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", std::round(amount));
  return text;
}

std::string payment_message(const DossierFigures& after) {
  if (after.unpaid_amount > 0) return "Paiement enregistré. Reste à payer : " + whole_amount(after.unpaid_amount) + " Ar.";
  if (after.advance_amount > 0) {
    return "Paiement enregistré. Surplus / acompte : +" + whole_amount(after.advance_amount) + " Ar.";
  }
  return "Paiement enregistré. Aucun reste à payer pour aujourd’hui.";
}

// An amount whose sum with the payment total is beyond the range of a double
// is no usable amount: it reads as 0, like a text that spells no number, so
// that no figure or message of the ledger is ever infinite.
double amount_the_total_can_hold(double amount, double total) { return std::isfinite(total + amount) ? amount : 0; }

json amount_json(double amount) { return std::isfinite(amount) ? json(amount) : json(nullptr); }

// The payment that closes a sale-rental makes its vehicle the client's.
store::Done hand_over_vehicle(const store::Database& db, const json& dossier, std::string_view payment_date) {
  const auto vehicle = dossier.find("vehicle_id");
  if (vehicle == dossier.end() || !vehicle->is_number_integer()) return {};
  if (store::is_one_time_dossier(text_member(dossier, "notes"))) return {};
  return fleet::cede_vehicle(db, vehicle->get<std::int64_t>(), dossier["id"].get<std::int64_t>(), payment_date);
}

CommandOutcome record_payment_on(const RouteContext& context, std::int64_t id) {
  const auto dossier = load_dossier(context.db, id);
  if (!dossier) return command_failure(dossier.error());
  if (dossier->is_null()) return error_answer(404, "Location introuvable.");
  // An unknown mode is refused before anything is written.
  auto method = requested_payment_method(context.body);
  if (!method) return error_answer(400, method.error());

  const double total = payment_total(context.db, id);
  if (auto open = still_in_transaction(context.db); !open) return command_failure(open.error());
  const double amount = amount_the_total_can_hold(number_value(context.body, "amount"), total);
  const std::int64_t stored_rate = integer_value(*dossier, "daily_rate", 0);
  const std::int64_t rate = stored_rate > 0 ? stored_rate : 0;
  const std::string today = context.clock.local_date();
  const DossierFigures before = dossier_figures(*dossier, total, today);
  const std::int64_t days_bought = rate > 0 ? clamp_to_int64(std::floor(amount / static_cast<double>(rate))) : 0;
  const DossierFigures after = dossier_figures(*dossier, total + amount, today);
  const bool daily = store::is_daily_dossier(text_member(*dossier, "notes"));
  const bool closing = !daily && after.remaining_amount <= 0;
  const bool was_completed = integer_value(*dossier, "is_completed", 0) != 0;

  if (auto updated = update_dossier_state(context.db, id, after.paid_days, closing); !updated) {
    return command_failure(updated.error());
  }

  std::string payment_date = body_text_field(context.body, "date");
  if (payment_date.empty()) payment_date = today;
  const bool settling = before.remaining_amount > 0 && amount >= before.remaining_amount;
  std::string note = body_text_field(context.body, "note");
  if (settling && note.empty()) note = default_settling_note;

  NewMovement payment{
      .rental_id = id,
      .client_name = text_member(*dossier, "name"),
      .rental_type = text_member(*dossier, "type"),
      .movement_date = payment_date,
      .type = settling ? settling_movement : payment_movement,
      .amount = amount,
      .days_count = days_bought,
      .remaining_days = after.remaining_days,
      .remaining_amount = after.remaining_amount,
      .note = note,
      .created_at = context.clock.local_timestamp(),
      .payment_method = std::move(*method),
      .payment_reference = requested_payment_reference(context.body),
  };
  if (auto written = insert_movement(context.db, payment); !written) return command_failure(written.error());

  // A settling payment records the closure by its own type and note.
  if (closing && !settling && !was_completed) {
    NewMovement closure{
        .rental_id = id,
        .client_name = payment.client_name,
        .rental_type = payment.rental_type,
        .movement_date = payment_date,
        .type = closure_movement,
        .note = "Dossier clôturé automatiquement le " + payment_date,
        .created_at = context.clock.local_timestamp(),
    };
    if (auto written = insert_movement(context.db, closure); !written) return command_failure(written.error());
  }
  if (closing && !was_completed) {
    if (auto handed = hand_over_vehicle(context.db, *dossier, payment_date); !handed)
      return command_failure(handed.error());
  }

  return success(json{
      {"success", true},
      {"days_count", days_bought},
      {"message", payment_message(after)},
      {"unpaid_amount", amount_json(after.unpaid_amount)},
      {"advance_amount", amount_json(after.advance_amount)},
      {"remaining_amount", amount_json(after.remaining_amount)},
  });
}

}  // namespace

CommandOutcome record_payment(const RouteContext& context) {
  const std::int64_t id = path_id(context.path, route_prefix::rentals, route_prefix::payment_suffix);
  return store::in_transaction(context.db, [&] { return record_payment_on(context, id); });
}

}  // namespace vora::ledger
