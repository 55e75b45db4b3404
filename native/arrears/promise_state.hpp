#pragma once
// Whether a promise to pay, recorded with a follow-up, was kept: "tenue" when
// the dossier's payments dated from the follow-up's day through the promise
// day add up to the promised amount; otherwise "non_tenue" once the day of
// evaluation is after the promise day; otherwise "en_cours". Only payments
// dated on or before the day of evaluation count.

#include <cstdint>
#include <expected>
#include <string_view>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace vora::arrears {

struct Promise {
  std::int64_t rental_id = 0;
  std::string_view follow_up_date;
  std::string_view promise_date;  // "" when the follow-up holds no promise
  double promise_amount = 0;
};

// The state as a JSON text, or null when the follow-up holds no promise.
std::expected<nlohmann::json, store::Failure> promise_state(const store::Database& db, const Promise& promise,
                                                            std::string_view day);

}  // namespace vora::arrears
