/*
 * Reads one dossier row by id into a JSON record, and takes text members out of such records.
 */
#include "ledger/stored_dossier.hpp"

#include "store/record_forms.hpp"

namespace vora::ledger {

std::expected<nlohmann::json, store::Failure> load_dossier(const store::Database& db, std::int64_t id) {
  auto statement = db.prepare("SELECT * FROM rentals WHERE id=?1");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, id);
  return store::read_optional_record(*statement, store::dossier_form());
}

std::string text_member(const nlohmann::json& record, std::string_view name) {
  const auto found = record.find(name);
  // A null record has no members, so find gives end() and the result is empty.
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace vora::ledger
