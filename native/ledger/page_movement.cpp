/*
 * Builds the SELECT for the members asked for and turns each row of it into a PageMovement. The
 * reader finds its columns once, when it is made; for each row the caller steps the statement,
 * reads rental_type() and, if the row is wanted, passes that value to movement(). Plain texts and
 * integer ids are taken straight from the statement, and other values go through the record form,
 * so a kind the form refuses ends the read with its failure. Query and reader must be given the
 * same members, since the reader looks for whatever its own members ask.
 */
#include "ledger/page_movement.hpp"

#include <cmath>

#include "store/json_text_writer.hpp"

namespace vora::ledger {

namespace {

using store::ColumnValue;

// The form's size stands for a name that is not found. The callers index with the result
// unchecked, so each name looked up must be in the movement form.
std::size_t form_position(std::string_view name) {
  const store::RecordForm form = store::movement_form();
  for (std::size_t i = 0; i < form.size(); ++i)
    if (form[i].name == name) return i;
  return form.size();
}

// The positions, in the movement form, of the members the page's history reads.
struct MovementColumns {
  std::size_t id = form_position("id");
  std::size_t rental_id = form_position("rental_id");
  std::size_t client_name = form_position("client_name");
  std::size_t rental_type = form_position("rental_type");
  std::size_t movement_date = form_position("movement_date");
  std::size_t amount = form_position("amount");
  std::size_t remaining_days = form_position("remaining_days");
  std::size_t remaining_amount = form_position("remaining_amount");
  std::size_t note = form_position("note");
  std::size_t created_at = form_position("created_at");
};

// The positions depend only on the form, so they are searched once, at the first call, and shared
// by all readers.
const MovementColumns& at() {
  static const MovementColumns columns;
  return columns;
}

// Which scratch text holds a replaced text of each text member.
enum Scratch : std::size_t { type_text, client_text, date_text, note_text, created_text };

// A number member as JavaScript reads it: integers and reals as doubles, a
// non-finite real as null (the record writes null for it).
std::optional<double> number_of(const ColumnValue& value) {
  switch (value.kind) {
    case ColumnValue::Kind::integer: return static_cast<double>(value.integer);
    case ColumnValue::Kind::real:
      if (std::isfinite(value.real)) return value.real;
      return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace

// The first three columns are needed for every row. With searched and created_at set, the list
// becomes id, rental_type, movement_date, client_name, amount, rental_id, note, created_at.
std::string page_movement_query(const PageMembers& members) {
  std::string columns = "id, rental_type, movement_date";
  if (members.searched) columns += ", client_name, amount, rental_id, note";
  // A search already brings client_name, so it is added here only without one and is never
  // selected twice.
  if (members.client_name && !members.searched) columns += ", client_name";
  if (members.created_at) columns += ", created_at";
  if (members.remaining_days) columns += ", remaining_days";
  if (members.remaining_amount) columns += ", remaining_amount";
  return "SELECT " + columns + " FROM rental_movements";
}

// The statement is kept by reference and must outlive the reader. The column numbers hold for this
// statement only; another query needs another reader.
PageMovementReader::PageMovementReader(const store::Statement& statement, PageMembers members)
    : statement_(statement), members_(members), columns_(store::record_columns(statement, store::movement_form())) {}

std::expected<ColumnValue, store::Failure> PageMovementReader::value(std::size_t position) const {
  return store::read_column_value(statement_, store::movement_form()[position], columns_[position]);
}

// Each text member has its own scratch slot, because the view returned may point into it: two
// members sharing one would overwrite each other's text within a row.
std::expected<std::optional<std::string_view>, store::Failure> PageMovementReader::text(std::size_t position,
                                                                                         std::size_t scratch) {
  // Most values are texts: read them straight; anything else takes the form's rules.
  const int column = columns_[position];
  if (column >= 0 && statement_.column_type(column) == SQLITE_TEXT)
    return store::text_as_written(statement_.column_text_view(column), scratch_[scratch]);
  // A missing column or a value not stored as text comes here: the form either fails it or gives a
  // kind, and a kind other than text reads as nullopt.
  auto read = value(position);
  if (!read) return std::unexpected(read.error());
  if (read->kind != ColumnValue::Kind::text) return std::nullopt;
  return store::text_as_written(read->text, scratch_[scratch]);
}

std::expected<std::optional<double>, store::Failure> PageMovementReader::number(std::size_t position) const {
  auto read = value(position);
  if (!read) return std::unexpected(read.error());
  return number_of(*read);
}

// Uses a slot that movement() does not touch, so the view stays good while the rest of the same
// row is read.
std::expected<std::optional<std::string_view>, store::Failure> PageMovementReader::rental_type() {
  return text(at().rental_type, type_text);
}

// Reads all three values before it assigns any, so a failure leaves these members unset. The
// searched client_name is filled by read_others, which also serves readers that want the name
// without a search.
store::Done PageMovementReader::read_searched(PageMovement& movement) {
  const MovementColumns& c = at();
  auto rental_id = number(c.rental_id);
  if (!rental_id) return std::unexpected(rental_id.error());
  auto amount = number(c.amount);
  if (!amount) return std::unexpected(amount.error());
  auto note = text(c.note, note_text);
  if (!note) return std::unexpected(note.error());
  movement.rental_id = *rental_id;
  movement.amount = *amount;
  movement.note = *note;
  return {};
}

// A null client name becomes empty text and null remaining figures become 0, while created_at
// keeps its null so that the caller can tell it from an empty text.
store::Done PageMovementReader::read_others(PageMovement& movement) {
  const MovementColumns& c = at();
  if (members_.searched || members_.client_name) {
    auto client = text(c.client_name, client_text);
    if (!client) return std::unexpected(client.error());
    movement.client_name = client->value_or(std::string_view());
  }
  if (members_.created_at) {
    auto created = text(c.created_at, created_text);
    if (!created) return std::unexpected(created.error());
    movement.created_at = *created;
  }
  if (members_.remaining_days) {
    auto days = number(c.remaining_days);
    if (!days) return std::unexpected(days.error());
    movement.remaining_days = days->value_or(0.0);
  }
  if (members_.remaining_amount) {
    auto remaining = number(c.remaining_amount);
    if (!remaining) return std::unexpected(remaining.error());
    movement.remaining_amount = remaining->value_or(0.0);
  }
  return {};
}

std::expected<PageMovement, store::Failure> PageMovementReader::movement(
    std::optional<std::string_view> rental_type) {
  const MovementColumns& c = at();
  PageMovement movement;
  // An integer id needs no conversion by the form, so the common row skips it.
  if (const int column = columns_[c.id]; column >= 0 && statement_.column_type(column) == SQLITE_INTEGER) {
    movement.id = statement_.column_int(column);
  } else {
    auto id = value(c.id);  // the form's failure
    if (!id) return std::unexpected(id.error());
    movement.id = id->integer;
  }
  // Taken from the caller as it is, not read again: it must come from the row the statement stands
  // on now.
  movement.rental_type = rental_type;
  auto date = text(c.movement_date, date_text);
  if (!date) return std::unexpected(date.error());
  movement.movement_date = date->value_or(std::string_view());
  if (members_.searched) {
    if (auto read = read_searched(movement); !read) return std::unexpected(read.error());
  }
  if (auto read = read_others(movement); !read) return std::unexpected(read.error());
  return movement;
}

}  // namespace vora::ledger
