#pragma once
// A movement as the page sees it in the movement list: each member read with
// the movement record's rules (a value of an unexpected kind fails the read,
// as it fails the list), texts as the JSON text carries them (invalid UTF-8
// replaced), numbers as the doubles JavaScript reads, null where the record
// writes null (a non-finite amount included).

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

struct PageMovement {
  std::int64_t id = 0;
  std::optional<double> rental_id;
  std::string_view client_name;
  std::optional<std::string_view> rental_type;
  std::string_view movement_date;
  std::optional<double> amount;
  double remaining_days = 0;
  double remaining_amount = 0;  // 0 for a value the record writes as null
  std::optional<std::string_view> note;
  std::optional<std::string_view> created_at;
};

// The members a reader fills; id, rental_type and movement_date always.
struct PageMembers {
  bool searched = false;          // client_name, amount, rental_id and note
  bool created_at = false;
  bool client_name = false;
  bool remaining_days = false;
  bool remaining_amount = false;
  bool operator==(const PageMembers&) const = default;
};

// The SELECT that gives a reader the columns of these members, in store order.
std::string page_movement_query(const PageMembers& members);

// Reads the rows of a statement over rental_movements (columns found by name),
// only the members asked for; the others keep their defaults. The texts of a
// read movement are valid until the statement steps again or the reader reads again.
class PageMovementReader {
 public:
  PageMovementReader(const store::Statement& statement, PageMembers members);

  // rental_type of the current row, alone (null → nullopt): enough to leave
  // out the rows of other modes without reading the rest.
  std::expected<std::optional<std::string_view>, store::Failure> rental_type();
  // The members asked for of the current row, its rental_type already read.
  std::expected<PageMovement, store::Failure> movement(std::optional<std::string_view> rental_type);

 private:
  std::expected<store::ColumnValue, store::Failure> value(std::size_t position) const;
  std::expected<std::optional<std::string_view>, store::Failure> text(std::size_t position, std::size_t scratch);
  std::expected<std::optional<double>, store::Failure> number(std::size_t position) const;
  store::Done read_searched(PageMovement& movement);
  store::Done read_others(PageMovement& movement);

  const store::Statement& statement_;
  PageMembers members_;
  std::vector<int> columns_;  // positions, in movement form order
  std::array<std::string, 5> scratch_;  // texts whose invalid UTF-8 was replaced
};

}  // namespace vora::ledger
