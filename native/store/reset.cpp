// Reset: copies the store (so that the reset can be undone), then erases every
// client, dossier, movement, cash close, deposit, follow-up and vehicle (with its
// papers and services) after the confirmation
// phrase. Settings and SQLite's id counters stay, so ids given afterwards
// continue above every id used before.
#include <string>

#include "router/request_readers.hpp"
#include "store/backup_routes.hpp"
#include "store/change_copy.hpp"
#include "store/schema.hpp"

namespace vora::store {

namespace {

constexpr std::string_view confirmation_phrase = "ENTDUXLHS IWLN";

// The deletions run in one transaction: a failure leaves every table as
// it was, never dossiers gone with their movements still there.
Done erase_rental_data(const Database& db) {
  return in_transaction(db, [&]() -> Done {
    for (const std::string_view table : record_tables) {
      if (auto erased = db.execute("DELETE FROM " + std::string(table)); !erased) return erased;
    }
    return {};
  });
}

}  // namespace

CommandOutcome reset_all(const RouteContext& context) {
  if (body_text_field(context.body, "confirm") != confirmation_phrase) return error_answer(400, "Confirmation invalide.");
  if (auto copied = copy_before_change(context.db, CopyReason::before_reset, context.clock); !copied) {
    return command_failure(copied.error());
  }
  if (auto erased = erase_rental_data(context.db); !erased) return command_failure(erased.error());
  rotate_copies_after_change(context.db, context.clock);
  return success_true();
}

}  // namespace vora::store
