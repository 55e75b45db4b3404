#pragma once
// Test helper: a sale dossier of 30 days at 8000 per day from Monday
// 2024-01-01, written with direct SQL, with its creation movement.

#include <string>
#include <string_view>

#include "support/temp_store.hpp"

namespace vora::testing {

inline constexpr std::string_view ledger_now = "2024-01-10 12:00:00";

inline void arrange_sale_dossier(const TempStore& store, int is_completed = 0) {
  store.execute(
      "INSERT INTO rentals (id, client_id, name, brand, daily_rate, type, start_date, end_date, contract_days, "
      "paid_days, notes, is_completed, created_at) VALUES (1, 4, 'Rakoto Jean', 'Honda', 8000, 'moto', "
      "'2024-01-01', '2024-01-31', 30, 5, 'NOTE=casque', " +
      std::to_string(is_completed) +
      ", '2024-01-01 08:00:00');"
      "INSERT INTO rental_movements (id, rental_id, client_name, rental_type, movement_date, type, amount, "
      "days_count, remaining_days, remaining_amount, note, created_at) VALUES (1, 1, 'Rakoto Jean', 'moto', "
      "'2024-01-01', 'creation', 0, 0, 30, 240000, 'Création du dossier location', '2024-01-01 08:00:00')");
}

// One movement of dossier 1 with the given id, type, amount and note (SQL text).
inline void arrange_movement(const TempStore& store, int id, std::string_view type, double amount,
                             std::string_view note_sql = "NULL") {
  store.execute("INSERT INTO rental_movements (id, rental_id, client_name, rental_type, movement_date, type, "
                "amount, days_count, remaining_days, remaining_amount, note, created_at) VALUES (" +
                std::to_string(id) + ", 1, 'Rakoto Jean', 'moto', '2024-01-08', '" + std::string(type) + "', " +
                std::to_string(amount) + ", 0, 0, 0, " + std::string(note_sql) + ", '2024-01-08 09:00:00')");
}

}  // namespace vora::testing
