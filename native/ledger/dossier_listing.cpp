// GET /api/rentals: every dossier with its figures, computed for today from
// the payment totals of all dossiers, read in one grouped pass.
#include "ledger/dossier_figures.hpp"
#include "ledger/dossier_routes.hpp"
#include "ledger/payment_totals.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

CommandOutcome list_dossiers(const RouteContext& context) {
  auto dossiers = store::record_list(context.db, "SELECT * FROM rentals ORDER BY is_completed ASC, created_at DESC, id DESC",
                                     store::dossier_form());
  if (!dossiers) return command_failure(dossiers.error());
  const auto totals = all_payment_totals(context.db);
  const std::string today = context.clock.local_date();
  for (json& dossier : *dossiers) {
    const auto id = dossier.find("id");
    const auto total = id != dossier.end() && id->is_number_integer() ? totals.find(id->get<std::int64_t>()) : totals.end();
    const DossierFigures figures = dossier_figures(dossier, total == totals.end() ? 0.0 : total->second, today);
    dossier = with_figures(std::move(dossier), figures);
  }
  return success(std::move(*dossiers));
}

}  // namespace vora::ledger
