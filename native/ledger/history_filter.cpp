/*
 * Decides for one movement at a time whether it passes the mode's tabs, the text filter and the
 * date filter. The filter text is lower-cased once, at construction, and each movement's joined
 * text when it is tested, so the search is a plain substring find. The buffers for that text are
 * members, so one filter must not test movements from two threads at once.
 */
#include "ledger/history_filter.hpp"

#include <algorithm>

#include "router/javascript_number_text.hpp"
#include "router/unicode_lower_case.hpp"

namespace vora::ledger {

namespace {

void append_number(std::string& out, std::optional<double> value) {
  if (value) append_javascript_number(out, *value);
}

void append_text(std::string& out, std::optional<std::string_view> value) {
  if (value) out += *value;
}

}  // namespace

void searchable_text(const PageMovement& movement, std::string& out, std::string& scratch) {
  out.clear();
  out += movement.client_name;
  out += ' ';
  append_number(out, movement.amount);
  out += ' ';
  append_number(out, movement.rental_id);
  out += ' ';
  append_text(out, movement.rental_type);
  out += ' ';
  append_text(out, movement.note);
  lower_unicode_in_place(out, scratch);
}

HistoryFilter::HistoryFilter(std::vector<std::string> types, std::string_view text, std::string date)
    : types_(std::move(types)), lowered_text_(to_lower_unicode(text)), has_text_(!text.empty()), date_(std::move(date)) {}

// A movement without a rental_type belongs to no mode.
bool HistoryFilter::belongs_to_mode(std::optional<std::string_view> rental_type) const {
  return rental_type && std::ranges::find(types_, *rental_type) != types_.end();
}

bool HistoryFilter::shows_in_mode(const PageMovement& movement) {
  return matches_text(movement) && matches_date(movement);
}

bool HistoryFilter::matches_text(const PageMovement& movement) {
  if (!has_text_) return true;
  searchable_text(movement, searchable_, scratch_);
  // The fields are searched as one text, so a match may span two of them: "Durand 50" finds client
  // Durand with amount 50.
  return searchable_.find(lowered_text_) != std::string::npos;
}

bool HistoryFilter::matches_date(const PageMovement& movement) const {
  if (date_.empty()) return true;
  // A null created_at becomes an empty text, which can't start with the non-empty date.
  return movement.movement_date == date_ || movement.created_at.value_or(std::string_view()).starts_with(date_);
}

}  // namespace vora::ledger
