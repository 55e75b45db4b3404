/*
 * Holds the movement type words and the row that callers fill and pass to insert_movement, which
 * stores it without checking its type or amounts.
 */
#pragma once
// Writing one row of `rental_movements`.

#include <cstdint>
#include <optional>
#include <string>

#include "store/database.hpp"

namespace vora::ledger {

// The payment totals select 'versement' and 'paiement_capitaux' by literal text in their SQL, so a
// word changed here alone would leave its new rows out of the sums.
inline constexpr std::string_view creation_movement = "creation";
inline constexpr std::string_view payment_movement = "versement";
inline constexpr std::string_view settling_movement = "paiement_capitaux";
inline constexpr std::string_view closure_movement = "cloture";
inline constexpr std::string_view modification_movement = "modification";

struct NewMovement {
  std::int64_t rental_id = 0;
  std::string client_name;
  std::string rental_type;
  std::string movement_date;
  // A view, not a copy: its text must live until insert_movement returns, as the constants above
  // do.
  std::string_view type;
  double amount = 0;
  std::int64_t days_count = 0;
  std::int64_t remaining_days = 0;
  double remaining_amount = 0;
  std::string note;
  std::string created_at;
  std::optional<std::string> payment_method{};     // NULL when not given
  std::optional<std::string> payment_reference{};  // NULL when not given
};

store::Done insert_movement(const store::Database& db, const NewMovement& movement);

}  // namespace vora::ledger
