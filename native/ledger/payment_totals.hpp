#pragma once
// Payment total: the sum of the amounts of a dossier's "versement" and
// "paiement_capitaux" movements. A total that cannot be read counts as 0, and
// so does a sum beyond the range of a double.

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "ledger/id_list.hpp"
#include "store/database.hpp"

namespace vora::ledger {

double payment_total(const store::Database& db, std::int64_t dossier_id);

// The payment totals of every dossier that has payment movements, in one pass
// over the movements. Dossiers absent from the map have a total of 0; when the
// query fails the map is empty.
std::unordered_map<std::int64_t, double> all_payment_totals(const store::Database& db);

// A dossier's payment total and what it was paid on one day.
struct PaymentSums {
  double total = 0;
  double on_day = 0;
};

// all_payment_totals, each total with the sum of the same dossier's payments
// dated `day`, from the same grouped pass. That day's sum adds the amounts in
// the movement list's order (listing_order_sum), so that it is the very double
// the page gets adding them up from the list. The page counts a movement
// without rental_id as one of dossier 0 (Number(null) is 0; only a restored
// dossier can have that id), so dossier 0's day sum takes those too. Dossiers
// absent from the map have both sums 0; when the query fails the map is empty.
std::unordered_map<std::int64_t, PaymentSums> all_payment_sums(const store::Database& db, std::string_view day);

// all_payment_sums for the dossiers whose ids are in `ids` and only them, each the very pair of doubles the full pass gives:
// the same grouped query over the same index, in the same order.
std::unordered_map<std::int64_t, PaymentSums> chosen_payment_sums(const store::Database& db, std::string_view day,
                                                                  const IdList& ids);

}  // namespace vora::ledger
