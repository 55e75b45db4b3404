#pragma once
// The dossier figures: what a dossier's contract is worth, what has fallen due
// up to today, what has been paid, and from these the unpaid amount, the
// advance and the remaining balance, in money and in days. Computed from the
// payment total every time; never stored.

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vora::ledger {

struct DossierFigures {
  std::int64_t contract_days = 0;
  std::int64_t paid_days = 0;
  double paid_amount = 0;
  std::int64_t days_elapsed = 0;
  std::int64_t advance_days = 0;
  double advance_amount = 0;
  std::int64_t unpaid_days = 0;
  double unpaid_amount = 0;
  std::int64_t remaining_days = 0;
  double remaining_amount = 0;
};

// Figures of a dossier record (the JSON form of a `rentals` row) with the given
// payment total, `today` being the local date "YYYY-MM-DD".
DossierFigures dossier_figures(const nlohmann::json& dossier, double payment_total, std::string_view today);

// A copy of the record with the ten figure members set; a non-finite amount is
// written as null.
nlohmann::json with_figures(nlohmann::json dossier, const DossierFigures& figures);

// Shorthand for with_figures(dossier, dossier_figures(dossier, total, today)).
nlohmann::json dossier_with_figures(const nlohmann::json& dossier, double payment_total, std::string_view today);

}  // namespace vora::ledger
