#pragma once
// The arrears of an open dossier as of a day T: what fell due before T and is
// not paid by the payments dated on or before T. The due day T itself is not
// counted: a driver who paid up to Saturday is not late on Monday morning.

#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/dossier_figures.hpp"

namespace vora::arrears {

struct ArrearsFigures {
  double amount_late = 0;       // due before T and not paid, never below 0
  std::int64_t days_late = 0;   // amount_late in days, rounded up
  std::string paid_until;       // the last contract day the payments cover, "" for none
  double remaining_amount = 0;  // the dossier figures' remaining amount
};

// `paid` is the sum of the dossier's payments dated on or before `day`.
ArrearsFigures arrears_figures(const ledger::DossierTerms& terms, double paid, std::string_view day);

// "1-7", "8-30", "31-60" or "61+" for a dossier late by that many days (1 or more).
std::string_view bucket_of(std::int64_t days_late);

// "sale", "daily" or "onetime", by the notes' mode flags.
std::string_view mode_of(std::string_view notes);

}  // namespace vora::arrears
