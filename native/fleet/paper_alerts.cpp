// GET /api/vehicles/alerts?date=YYYY-MM-DD: the papers to renew. For each
// vehicle still in the fleet (neither ceded nor retired) and each kind of
// paper, the paper of that kind that runs the longest counts: a renewed
// insurance hides the one it replaces. It is listed when it ends within 30
// days after the date, or has ended already; soonest first.
#include <algorithm>
#include <string>
#include <vector>

#include "fleet/fleet_routes.hpp"
#include "ledger/working_days.hpp"
#include "router/unicode_text.hpp"

namespace vora::fleet {

namespace {

using json = nlohmann::json;

constexpr std::int64_t alert_window_days = 30;
constexpr std::string_view invalid_date = "Date invalide.";

struct PaperAlert {
  std::int64_t vehicle_id = 0;
  std::string label;
  std::optional<std::string> plate;
  std::string kind;
  std::string valid_until;
  std::int64_t days_left = 0;
};

std::expected<std::vector<PaperAlert>, store::Failure> latest_papers(const store::Database& db,
                                                                    std::int64_t day) {
  auto statement = db.prepare(
      "SELECT v.id, v.label, v.plate, p.kind, MAX(p.valid_until) FROM vehicles v "
      "JOIN vehicle_papers p ON p.vehicle_id = v.id "
      "WHERE v.status NOT IN ('cede', 'retire') AND p.valid_until IS NOT NULL AND p.valid_until <> '' "
      "GROUP BY v.id, p.kind");
  if (!statement) return std::unexpected(statement.error());
  std::vector<PaperAlert> alerts;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return alerts;
    const std::string until = statement->column_text(4);
    const auto end = ledger::read_calendar_day(until);
    if (!end || *end - day > alert_window_days) continue;
    alerts.push_back(PaperAlert{
        .vehicle_id = statement->column_int(0),
        .label = statement->column_text(1),
        .plate = statement->column_type(2) == SQLITE_NULL ? std::nullopt : std::optional(statement->column_text(2)),
        .kind = statement->column_text(3),
        .valid_until = until,
        .days_left = *end - day,
    });
  }
}

json alert_json(const PaperAlert& alert) {
  return json{{"days_left", alert.days_left},
              {"kind", alert.kind},
              {"label", alert.label},
              {"plate", alert.plate ? json(*alert.plate) : json(nullptr)},
              {"valid_until", alert.valid_until},
              {"vehicle_id", alert.vehicle_id}};
}

}  // namespace

CommandOutcome paper_alerts(const RouteContext& context) {
  std::string date = trim_unicode(context.query.value("date"));
  if (date.empty()) date = context.clock.local_date();
  const auto day = ledger::read_calendar_day(date);
  if (!day) return error_answer(400, invalid_date);
  auto alerts = latest_papers(context.db, *day);
  if (!alerts) return command_failure(alerts.error());
  std::ranges::sort(*alerts, [](const PaperAlert& a, const PaperAlert& b) {
    if (a.days_left != b.days_left) return a.days_left < b.days_left;
    if (a.vehicle_id != b.vehicle_id) return a.vehicle_id < b.vehicle_id;
    return a.kind < b.kind;
  });
  json papers = json::array();
  for (const PaperAlert& alert : *alerts) papers.push_back(alert_json(alert));
  return success(json{{"papers", std::move(papers)}});
}

}  // namespace vora::fleet
