/*
 * Judges a promise by summing the dossier's payments afresh at each call, so the state follows
 * later changes to those payments.
 */
#include "arrears/promise_state.hpp"

#include <algorithm>

#include "arrears/dated_payments.hpp"

namespace vora::arrears {

std::expected<nlohmann::json, store::Failure> promise_state(const store::Database& db, const Promise& promise,
                                                            std::string_view day) {
  if (promise.promise_date.empty()) return nlohmann::json(nullptr);
  const std::string_view last = std::min(promise.promise_date, day);
  auto paid = payments_between(db, promise.rental_id, promise.follow_up_date, last);
  if (!paid) return std::unexpected(paid.error());
  if (*paid >= promise.promise_amount) return nlohmann::json("tenue");
  // On the promise day itself an unmet promise is still "en_cours"; it turns "non_tenue" the day
  // after.
  return nlohmann::json(day > promise.promise_date ? "non_tenue" : "en_cours");
}

}  // namespace vora::arrears
