#include "arrears/arrears_figures.hpp"

#include <algorithm>
#include <cmath>

#include "arrears/working_day_number.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/working_days.hpp"
#include "store/notes_flags.hpp"

namespace vora::arrears {

namespace {

// Due days before the day: a one-time dossier owes its whole contract once its
// end date is past; any other owes each working day from its departure on.
std::int64_t days_due_before(const ledger::DossierTerms& terms, const std::string& departure, std::string_view day) {
  const std::int64_t contract_days = terms.contract_days;
  if (store::is_one_time_dossier(terms.notes)) {
    return !terms.end_date.empty() && day > terms.end_date ? contract_days : 0;
  }
  if (contract_days <= 0 || !ledger::read_calendar_day(departure)) return 0;
  return std::min(contract_days, ledger::working_days(departure, day));
}

}  // namespace

ArrearsFigures arrears_figures(const ledger::DossierTerms& terms, double paid, std::string_view day) {
  const std::string departure = store::departure_date(terms.notes, terms.start_date);
  const std::int64_t rate = terms.daily_rate;
  ArrearsFigures figures;
  const std::int64_t days_due = days_due_before(terms, departure, day);
  const auto due_amount = static_cast<double>(ledger::held_product(days_due, rate));
  figures.amount_late = due_amount - paid > 0 ? due_amount - paid : 0;
  if (rate > 0) {
    const auto r = static_cast<double>(rate);
    if (figures.amount_late > 0) figures.days_late = ledger::clamp_to_int64(std::ceil(figures.amount_late / r));
    std::int64_t covered = ledger::clamp_to_int64(std::floor(paid / r));
    if (terms.contract_days > 0) covered = std::min(covered, terms.contract_days);
    figures.paid_until = working_day_number(departure, covered);
  }
  figures.remaining_amount = ledger::dossier_figures(terms, paid, day).remaining_amount;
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
