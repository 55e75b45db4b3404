// The dossier list limited to some dossiers (?ids=…): each chosen dossier
// exactly as the full list writes it, in the full list's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

constexpr std::string_view now = "2024-01-10 09:30:00";

// Dossiers open and closed, created on different days, one with id 0 (a
// restore can give it), payments with fractions dated today, yesterday and
// tomorrow, movements without dossier, and a deleted dossier whose history stays.
void fill(const TempStore& store) {
  store.execute(
      "INSERT INTO rentals (id, name, brand, daily_rate, type, start_date, contract_days, created_at, is_completed) "
      "VALUES (0, 'zero', 'b', 1000, 'moto', '2024-01-01', 30, '2024-01-05 10:00:00', 0),"
      "(1, 'un', 'b', 1000, 'moto', '2024-01-01', 30, '2024-01-03 10:00:00', 0),"
      "(2, 'deux', 'b', 7000, 'moto', '2024-01-02', 10, '2024-01-03 10:00:00', 1),"
      "(3, 'trois', 'b', 2500, 'daily_simple', '2024-01-04', 0, '2024-01-08 10:00:00', 0),"
      "(4, 'quatre', 'b', 1000, 'moto', '2024-01-01', 5, '2024-01-01 10:00:00', 0)");
  store.execute(
      "INSERT INTO rental_movements (rental_id, client_name, movement_date, type, amount, created_at) VALUES "
      "(1, 'un', '2024-01-10', 'versement', 0.1, '2024-01-10 08:00:00'),"
      "(1, 'un', '2024-01-10', 'versement', 0.2, '2024-01-10 08:00:00'),"
      "(1, 'un', '2024-01-09', 'paiement_capitaux', 0.3, '2024-01-10 08:00:00'),"
      "(1, 'un', '2024-01-11', 'versement', 7000, '2024-01-10 08:00:00'),"
      "(2, 'deux', '2024-01-10', 'paiement_capitaux', 70000, '2024-01-10 08:00:00'),"
      "(3, 'trois', '2024-01-10', 'versement', 2500.5, '2024-01-10 08:00:00'),"
      "(4, 'quatre', '2024-01-10', 'versement', 3000, '2024-01-10 08:00:00'),"
      "(0, 'zero', '2024-01-10', 'versement', 0.7, '2024-01-10 08:00:00'),"
      "(NULL, 'sans', '2024-01-10', 'versement', 0.4, '2024-01-10 08:00:00')");
  expect_answer(store.del("/api/rentals/4"));
}

std::vector<std::string> ids_of(const json& dossiers) {
  std::vector<std::string> ids;
  for (const json& dossier : dossiers) ids.push_back(dossier["id"].dump());
  return ids;
}

TEST(ChosenDossiers, EachIsWrittenAsTheFullListWritesItInItsOrder) {
  const TempStore store(now);
  fill(store);
  for (const std::string query : {"paid_today=1&", ""}) {
    const json full = expect_answer(store.get("/api/rentals?" + query))["body"];
    ASSERT_EQ(ids_of(full), (std::vector<std::string>{"3", "0", "1", "2"})) << "closed dossiers come last";
    const std::vector<std::pair<std::string, std::vector<std::size_t>>> choices = {
        {"0", {1}}, {"1", {2}}, {"2", {3}}, {"3", {0}},
        {"2,0,3", {0, 1, 3}},  // the list's order, not the order given
        {"1,1", {2}},          // a repeated id gives its dossier once
        {"4,99", {}},          // deleted and unknown dossiers are left out
        {"%2B1", {2}},
    };
    for (const auto& [ids, positions] : choices) {
      json expected = json::array();
      for (const std::size_t at : positions) expected.push_back(full[at]);
      EXPECT_EQ(expect_answer(store.get("/api/rentals?" + query + "ids=" + ids))["body"], expected)
          << query << "ids=" << ids;
    }
  }
}

TEST(ChosenDossiers, AnEmptyChoiceIsTheFullListAndABadOneIsRefused) {
  const TempStore store(now);
  fill(store);
  EXPECT_EQ(store.get("/api/rentals?ids="), store.get("/api/rentals"));
  std::string too_many = "1";
  for (int i = 0; i < 1000; ++i) too_many += ",1";
  for (const std::string& bad : std::vector<std::string>{"x", "1,,2", "1.5", "-", "1, 2", too_many}) {
    EXPECT_EQ(store.get("/api/rentals?paid_today=1&ids=" + bad),
              (json{{"status", 400}, {"body", {{"error", "Paramètre ids invalide."}}}}))
        << bad.substr(0, 20);
  }
}

}  // namespace
}  // namespace vora::testing
