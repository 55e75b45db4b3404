/*
 * Turns a dossier's terms and payment total into its figures. The days due up to today come first,
 * then the amounts due and contracted, and the unpaid, advance and remaining amounts follow by
 * subtracting the payments. Days are derived from those amounts last, and only with a positive
 * rate. The JSON overload merely extracts the terms and calls the same computation, and
 * figure_members lays the result out as named members for whoever writes it.
 */
#include "ledger/dossier_figures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ledger/body_numbers.hpp"
#include "ledger/stored_dossier.hpp"
#include "ledger/working_days.hpp"
#include "store/notes_flags.hpp"

namespace vora::ledger {

namespace {

using json = nlohmann::json;
using limits = std::numeric_limits<std::int64_t>;

std::int64_t integer_member(const json& record, std::string_view name) {
  return integer_value(record, name, 0);
}

// NaN also gives 0, since it compares false with everything.
double above_zero_or_zero(double value) { return value > 0 ? value : 0; }

// A partly covered day counts as a whole one: 12000 at a rate of 5000 is 2.4, so 3 days. The rate
// must be above zero, which the caller checks.
std::int64_t days_rounded_up(double amount, std::int64_t rate) {
  return amount == 0 ? 0 : clamp_to_int64(std::ceil(amount / static_cast<double>(rate)));
}

// JSON has no way to write infinity or NaN as a number.
json amount_json(double amount) { return std::isfinite(amount) ? json(amount) : json(nullptr); }

}  // namespace

DossierFigures dossier_figures(const DossierTerms& terms, double payment_total, std::string_view today) {
  const std::string_view start = terms.start_date;
  const std::string_view end = terms.end_date;
  const std::string_view notes = terms.notes;
  const bool one_time = store::is_one_time_dossier(notes);
  const bool daily = store::is_daily_dossier(notes);
  const std::int64_t contract_days = terms.contract_days;
  const std::int64_t rate = terms.daily_rate;
  const std::string departure = store::departure_date(notes, start);
  const std::int64_t elapsed = working_days(departure, today);
  // Dates written YYYY-MM-DD sort as text in calendar order, so comparing strings is enough.
  // Without a departure date the contract counts as started.
  const bool reached = departure.empty() || today >= std::string_view(departure);

  std::int64_t due_days = 0;
  // A one-time dossier owes nothing before its end date and the whole contract from that day on;
  // without an end date nothing falls due. Any other owes day by day up to its contract length: 4
  // days elapsed of 30 make 5 due, 40 elapsed make 30. The test against the maximum keeps the + 1
  // from overflowing.
  if (one_time) {
    if (!end.empty() && today >= std::string_view(end)) due_days = contract_days;
  } else if (contract_days > 0 && reached) {
    // Today counts as a due day, Sunday or not.
    due_days = std::min(elapsed == limits::max() ? elapsed : elapsed + 1, contract_days);
  }
  const auto due_amount = static_cast<double>(held_product(due_days, rate));
  const auto contract_amount = static_cast<double>(held_product(contract_days, rate));

  DossierFigures figures;
  figures.contract_days = contract_days;
  figures.paid_amount = payment_total;
  figures.days_elapsed = elapsed;
  // With 30 days at 5000, 5 of them due and 32000 paid, 118000 remains, nothing is unpaid and 7000
  // is in advance. Unpaid and advance are opposite differences, so at most one is above zero. A
  // daily dossier shows no remaining balance but can still have an unpaid amount.
  figures.remaining_amount = daily ? 0 : above_zero_or_zero(contract_amount - payment_total);
  figures.unpaid_amount = above_zero_or_zero(due_amount - payment_total);
  figures.advance_amount = above_zero_or_zero(payment_total - due_amount);
  // With a rate of zero or less these four day counts stay 0, which avoids the division. In the
  // example above, 6 days are paid (6.4 rounded down), 1 is in advance (1.4) and 24 remain (23.6
  // rounded up).
  if (rate > 0) {
    const auto r = static_cast<double>(rate);
    figures.paid_days = clamp_to_int64(std::floor(payment_total / r));
    figures.advance_days = clamp_to_int64(std::floor(figures.advance_amount / r));
    figures.unpaid_days = days_rounded_up(figures.unpaid_amount, rate);
    figures.remaining_days = daily ? 0 : days_rounded_up(figures.remaining_amount, rate);
  }
  return figures;
}

DossierFigures dossier_figures(const json& dossier, double payment_total, std::string_view today) {
  // These strings must outlive the call below, because DossierTerms only holds views into them.
  const std::string start = text_member(dossier, "start_date");
  const std::string end = text_member(dossier, "end_date");
  const std::string notes = text_member(dossier, "notes");
  const DossierTerms terms{start, end, notes, integer_member(dossier, "contract_days"),
                           integer_member(dossier, "daily_rate")};
  return dossier_figures(terms, payment_total, today);
}

// The order must not depend on the values: the listing takes each member's position from empty
// figures and uses it for every dossier.
std::array<FigureMember, 10> figure_members(const DossierFigures& figures) {
  const auto days = [](std::string_view name, std::int64_t value) { return FigureMember{name, false, value, 0}; };
  const auto amount = [](std::string_view name, double value) { return FigureMember{name, true, 0, value}; };
  return {
      days("contract_days", figures.contract_days),    days("paid_days", figures.paid_days),
      amount("paid_amount", figures.paid_amount),      days("days_elapsed", figures.days_elapsed),
      days("advance_days", figures.advance_days),      amount("advance_amount", figures.advance_amount),
      days("unpaid_days", figures.unpaid_days),        amount("unpaid_amount", figures.unpaid_amount),
      days("remaining_days", figures.remaining_days),  amount("remaining_amount", figures.remaining_amount),
  };
}

json with_figures(json dossier, const DossierFigures& figures) {
  for (const FigureMember& member : figure_members(figures)) {
    // Replaces the record's stored contract_days and paid_days with the computed ones.
    dossier[std::string(member.name)] = member.is_amount ? amount_json(member.amount) : json(member.days);
  }
  return dossier;
}

json dossier_with_figures(const json& dossier, double payment_total, std::string_view today) {
  return with_figures(dossier, dossier_figures(dossier, payment_total, today));
}

}  // namespace vora::ledger
