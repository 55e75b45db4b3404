/*
 * Runs deposit queries and lets the store's record readers turn the rows into JSON by a column
 * form. load_deposit reads a single record by id, while deposit_records runs the caller's SQL with
 * one integer bound to parameter 1 and picks the form that fits its columns.
 */
#include "deposits/stored_deposit.hpp"

#include <vector>

#include "store/record_forms.hpp"

namespace vora::deposits {

namespace {

// A listed deposit: its record and its dossier's name and type (null once the
// dossier is deleted).
const std::vector<store::ColumnForm>& listed_deposit_form() {
  // Built on the first call and kept, so the returned reference stays valid afterwards.
  static const std::vector<store::ColumnForm> form = [] {
    const store::RecordForm record = store::deposit_form();
    std::vector<store::ColumnForm> columns(record.begin(), record.end());
    columns.push_back({"rental_name", store::ColumnKind::text, store::WhenNull::gives_null});
    columns.push_back({"rental_type", store::ColumnKind::text, store::WhenNull::gives_null});
    return columns;
  }();
  return form;
}

}  // namespace

std::expected<nlohmann::json, store::Failure> load_deposit(const store::Database& db, std::int64_t id) {
  auto statement = db.prepare("SELECT * FROM rental_deposits WHERE id=?1");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, id);
  return store::read_optional_record(*statement, store::deposit_form());
}

std::expected<nlohmann::json, store::Failure> deposit_records(const store::Database& db, std::string_view sql,
                                                              std::int64_t parameter, bool with_dossier) {
  auto statement = db.prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, parameter);
  // with_dossier must match the SQL: the longer form names two further columns, which the query
  // has to select.
  if (with_dossier) return store::read_record_list(*statement, listed_deposit_form());
  return store::read_record_list(*statement, store::deposit_form());
}

}  // namespace vora::deposits
