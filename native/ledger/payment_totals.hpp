#pragma once
// Payment total: the sum of the amounts of a dossier's "versement" and
// "paiement_capitaux" movements. A total that cannot be read counts as 0.

#include <cstdint>
#include <unordered_map>

#include "store/database.hpp"

namespace vora::ledger {

double payment_total(const store::Database& db, std::int64_t dossier_id);

// The payment totals of every dossier that has payment movements, in one pass
// over the movements. Dossiers absent from the map have a total of 0; when the
// query fails the map is empty.
std::unordered_map<std::int64_t, double> all_payment_totals(const store::Database& db);

}  // namespace vora::ledger
