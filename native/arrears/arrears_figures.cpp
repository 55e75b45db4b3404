#include "arrears/arrears_figures.hpp"

#include <algorithm>
#include <cmath>

#include "arrears/working_day_number.hpp"
#include "ledger/body_numbers.hpp"
#include "store/notes_flags.hpp"

namespace vora::arrears {

namespace {

// Due days before the day: a one-time dossier owes its whole contract once its
// end date is past; any other owes each working day from its departure on, the
// working days elapsed before the day (none when the departure is not a
// calendar day).
std::int64_t days_due_before(const ledger::DossierTerms& terms, const ledger::DossierFigures& figures,
                             std::string_view day) {
  const std::int64_t contract_days = terms.contract_days;
  if (store::is_one_time_dossier(terms.notes)) {
    return !terms.end_date.empty() && day > terms.end_date ? contract_days : 0;
  }
  if (contract_days <= 0) return 0;
  return std::min(contract_days, figures.days_elapsed);
}

}  // namespace

ArrearsFigures arrears_figures(const ledger::DossierTerms& terms, double paid, std::string_view day) {
  const ledger::DossierFigures dossier = ledger::dossier_figures(terms, paid, day);
  const std::int64_t rate = terms.daily_rate;
  ArrearsFigures figures;
  const std::int64_t days_due = days_due_before(terms, dossier, day);
  const auto due_amount = static_cast<double>(ledger::held_product(days_due, rate));
  figures.amount_late = due_amount - paid > 0 ? due_amount - paid : 0;
  if (rate > 0) {
    if (figures.amount_late > 0) {
      figures.days_late = ledger::clamp_to_int64(std::ceil(figures.amount_late / static_cast<double>(rate)));
    }
    // The paid days, whole days of payments, held to the contract.
    const std::int64_t covered =
        terms.contract_days > 0 ? std::min(dossier.paid_days, terms.contract_days) : dossier.paid_days;
    figures.paid_until = working_day_number(store::departure_date(terms.notes, terms.start_date), covered);
  }
  figures.remaining_amount = dossier.remaining_amount;
  return figures;
}

std::string_view bucket_of(std::int64_t days_late) {
  if (days_late <= 7) return "1-7";
  if (days_late <= 30) return "8-30";
  if (days_late <= 60) return "31-60";
  return "61+";
}

std::string_view mode_of(std::string_view notes) {
  if (store::is_one_time_dossier(notes)) return "onetime";
  if (store::is_daily_dossier(notes)) return "daily";
  return "sale";
}

}  // namespace vora::arrears
