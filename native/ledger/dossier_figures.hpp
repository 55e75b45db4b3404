#pragma once
// The dossier figures: what a dossier's contract is worth, what has fallen due
// up to today, what has been paid, and from these the unpaid amount, the
// advance and the remaining balance, in money and in days. Computed from the
// payment total every time; never stored.

#include <array>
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

// What the figures are computed from: the dossier's dates, notes (flags and
// departure date), contract length and daily rate. A missing text is "".
struct DossierTerms {
  std::string_view start_date;
  std::string_view end_date;
  std::string_view notes;
  std::int64_t contract_days = 0;
  std::int64_t daily_rate = 0;
};

DossierFigures dossier_figures(const DossierTerms& terms, double payment_total, std::string_view today);

// Figures of a dossier record (the JSON form of a `rentals` row) with the given
// payment total, `today` being the local date "YYYY-MM-DD".
DossierFigures dossier_figures(const nlohmann::json& dossier, double payment_total, std::string_view today);

// One of the ten figure members of a listed dossier: a whole number of days,
// or an amount (a non-finite amount is written as null).
struct FigureMember {
  std::string_view name;
  bool is_amount = false;
  std::int64_t days = 0;
  double amount = 0;
};

std::array<FigureMember, 10> figure_members(const DossierFigures& figures);

// A copy of the record with the ten figure members set; a non-finite amount is
// written as null.
nlohmann::json with_figures(nlohmann::json dossier, const DossierFigures& figures);

// Shorthand for with_figures(dossier, dossier_figures(dossier, total, today)).
nlohmann::json dossier_with_figures(const nlohmann::json& dossier, double payment_total, std::string_view today);

}  // namespace vora::ledger
