/*
 * Reads stored follow-ups as JSON records and turns one record into the typed promise whose state
 * can then be worked out. Both queries sort by day and then by id, latest first, and
 * newest_promises relies on that order to keep one record per dossier. A record must outlive the
 * Promise made from it.
 */
#include "arrears/follow_up_rows.hpp"

#include "store/record_forms.hpp"

namespace vora::arrears {

namespace {

using json = nlohmann::json;

constexpr std::string_view dossier_query =
    "SELECT * FROM rental_follow_ups WHERE rental_id = ?1 ORDER BY date DESC, id DESC";

// Newest first, so that the first row met of a dossier is its newest promise.
constexpr std::string_view promises_query =
    "SELECT * FROM rental_follow_ups WHERE promise_date IS NOT NULL AND promise_date <> '' "
    "ORDER BY date DESC, id DESC";

std::string_view text_view(const json& record, std::string_view name) {
  const auto found = record.find(name);
  return found != record.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                     : std::string_view();
}

}  // namespace

std::expected<json, store::Failure> follow_ups_of(const store::Database& db, std::int64_t dossier_id) {
  auto statement = db.prepare(dossier_query);
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, dossier_id);
  return store::read_record_list(*statement, store::follow_up_form());
}

std::expected<std::unordered_map<std::int64_t, json>, store::Failure> newest_promises(const store::Database& db) {
  auto list = store::record_list(db, promises_query, store::follow_up_form());
  if (!list) return std::unexpected(list.error());
  std::unordered_map<std::int64_t, json> newest;
  for (json& follow_up : *list) {
    if (!follow_up["rental_id"].is_number_integer()) continue;
    // try_emplace leaves an existing entry alone: when one dossier has promises recorded on
    // 2024-05-10 and 2024-05-02, the first is met first and the second is dropped.
    newest.try_emplace(follow_up["rental_id"].get<std::int64_t>(), std::move(follow_up));
  }
  return newest;
}

// The record must have rental_id and promise_amount as members, null allowed, because [] on a
// const json cannot add a missing one.
Promise promise_of(const json& follow_up) {
  Promise promise;
  if (follow_up["rental_id"].is_number_integer()) promise.rental_id = follow_up["rental_id"].get<std::int64_t>();
  promise.follow_up_date = text_view(follow_up, "date");
  promise.promise_date = text_view(follow_up, "promise_date");
  if (follow_up["promise_amount"].is_number()) promise.promise_amount = follow_up["promise_amount"].get<double>();
  return promise;
}

}  // namespace vora::arrears
