// The fleet register: vehicles with their papers and services, the alerts on
// papers to renew, dossiers tied to a vehicle and the handover of the vehicle
// when a sale-rental is paid off.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Sunday 2027-01-03; 2027-01-04 is a Monday.
constexpr std::string_view now = "2027-01-03 10:00:00";

std::string vehicle_path(std::int64_t id, std::string_view rest = "") {
  return "/api/vehicles/" + std::to_string(id) + std::string(rest);
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. An
// answer without an id gives -1, which matches no vehicle, so the calls that follow fail visibly
// too.
std::int64_t add_vehicle(const TempStore& store, const json& body) {
  const json answer = expect_answer(store.post("/api/vehicles", body));
  EXPECT_EQ(answer["status"], 200) << answer.dump();
  return answer["body"].value("id", std::int64_t{-1});
}

// Builds the complete answer, so comparing with it checks the status, the exact message and that
// the body holds nothing else.
json error_of(int status, std::string_view message) {
  return json{{"status", status}, {"body", {{"error", message}}}};
}

// Looks the vehicle up in the list route, so the computed members, such as current_rental_id and
// next_paper_until, are those the register shows. A missing vehicle records a failure and gives a
// null value, without stopping the test.
json listed_vehicle(const TempStore& store, std::int64_t id) {
  const json listed = expect_answer(store.get("/api/vehicles"))["body"];
  for (const json& vehicle : listed)
    if (vehicle["id"] == id) return vehicle;
  ADD_FAILURE() << "vehicle " << id << " not listed";
  return {};
}

// The query result is nested in two levels, and both must hold a value before the number is read.
// Either one being empty gives -1, but only an empty outer level is recorded as a failure here.
std::int64_t scalar(const TempStore& store, std::string_view sql) {
  const auto value = store::query_integer(store.open(), sql);
  EXPECT_TRUE(value.has_value()) << sql;
  return value && *value ? **value : -1;
}

// A sale-rental of three working days at 10000 from Monday 2027-01-04.
json sale_on(std::optional<std::int64_t> vehicle, std::string_view name = "RAKOTO Jean",
             std::string_view notes = "") {
  json body = {{"name", name},          {"brand", "Honda CG 125"}, {"daily_rate", 10000},  {"type", "moto"},
               {"start_date", "2027-01-04"}, {"end_date", "2027-01-07"}, {"notes", notes}};
  // Without a vehicle the member is left out altogether. Sent in a PUT, such a body releases the
  // vehicle the dossier held, which several tests below rely on. Three days at 10000 make 30000,
  // the sum that pays the dossier off.
  if (vehicle) body["vehicle_id"] = *vehicle;
  return body;
}

std::int64_t open_dossier(const TempStore& store, const json& body) {
  const json answer = expect_answer(store.post("/api/rentals", body));
  EXPECT_EQ(answer["status"], 200) << answer.dump();
  return answer["body"].value("id", std::int64_t{-1});
}

// Leaves the status to the caller. The date given here, not the clock's, is the one a handover
// records as ceded_date.
json pay(const TempStore& store, std::int64_t rental, double amount, std::string_view date) {
  return expect_answer(store.post("/api/rentals/" + std::to_string(rental) + "/payment",
                                  json{{"amount", amount}, {"date", date}}));
}

TEST(FleetRegister, APlateIsUniqueWhateverItsCaseBlanksAndHyphens) {
  const TempStore store(now);
  const std::int64_t first = add_vehicle(store, {{"label", "Honda CG 125"}, {"plate", "1234 TBA"}});
  // The four spellings all reduce to the same plate once case, blanks and hyphens are ignored. The
  // refusal quotes the plate as it is stored, "1234 TBA", and not as it was sent.
  for (const char* same : {"1234 TBA", "1234-tba", "1234tba", " 12 34 - T B A "}) {
    SCOPED_TRACE(same);
    EXPECT_EQ(expect_answer(store.post("/api/vehicles", {{"label", "Autre"}, {"plate", same}})),
              error_of(409, "Un véhicule porte déjà l’immatriculation 1234 TBA."));
  }
  // Bicycles have no plate: any number of vehicles may have none.
  add_vehicle(store, {{"label", "Vélo rouge"}, {"type", "velo"}});
  // A plate made only of blanks counts as none and is stored as NULL, not as an empty text;
  // otherwise the count of NULL plates below would be 1 instead of 2.
  add_vehicle(store, {{"label", "Vélo bleu"}, {"type", "velo"}, {"plate", "  "}});
  const std::int64_t second = add_vehicle(store, {{"label", "Yamaha"}, {"plate", "1235 TBA"}});
  // Two plated vehicles and two bicycles: the four refused posts have left no row.
  EXPECT_EQ(scalar(store, "SELECT COUNT(*) FROM vehicles"), 4);
  EXPECT_EQ(scalar(store, "SELECT COUNT(*) FROM vehicles WHERE plate IS NULL"), 2);

  // A vehicle keeps its own plate when changed, and cannot take another's.
  EXPECT_EQ(expect_answer(store.put(vehicle_path(first), {{"label", "Honda CG"}, {"plate", "1234-TBA"}}))["status"],
            200);
  // The message now quotes "1234-TBA", because the change just above replaced the stored spelling
  // although the plate itself is the same.
  EXPECT_EQ(expect_answer(store.put(vehicle_path(second), {{"label", "Yamaha"}, {"plate", "1234TBA"}})),
            error_of(409, "Un véhicule porte déjà l’immatriculation 1234-TBA."));
  EXPECT_EQ(listed_vehicle(store, second)["plate"], "1235 TBA");
}

TEST(FleetRegister, RefusesWhatBreaksItsRulesAndWritesNothing) {
  const TempStore store(now);
  // The year is sent as text and listed as the number 2019; the type is left out and becomes
  // "moto".
  const std::int64_t id = add_vehicle(store, {{"label", "Honda"}, {"status", "en_reparation"}, {"year", "2019"}});
  const json vehicle = listed_vehicle(store, id);
  EXPECT_EQ(vehicle["status"], "en_reparation");
  EXPECT_EQ(vehicle["year"], 2019);
  EXPECT_EQ(vehicle["type"], "moto");
  EXPECT_EQ(vehicle["current_rental_id"], nullptr);

  const json label_required = error_of(400, "Le modèle du véhicule est obligatoire.");
  EXPECT_EQ(expect_answer(store.post("/api/vehicles", {{"label", "   "}, {"plate", "9 TAA"}})), label_required);
  // A change must carry the label again: the one already stored does not stand in for a missing
  // one.
  EXPECT_EQ(expect_answer(store.put(vehicle_path(id), {{"plate", "9 TAA"}})), label_required);
  EXPECT_EQ(expect_answer(store.post("/api/vehicles", {{"label", "A"}, {"status", "vendu"}}))["status"], 400);
  // Only the closing payment of a sale-rental cedes a vehicle.
  EXPECT_EQ(expect_answer(store.post("/api/vehicles", {{"label", "A"}, {"status", "cede"}}))["status"], 400);
  // A change is held to the same rule as a creation: "cede" cannot be set by hand through either
  // route.
  EXPECT_EQ(expect_answer(store.put(vehicle_path(id), {{"label", "A"}, {"status", "cede"}}))["status"], 400);
  EXPECT_EQ(scalar(store, "SELECT COUNT(*) FROM vehicles"), 1);
  EXPECT_EQ(listed_vehicle(store, id)["label"], "Honda");

  // An unknown vehicle gives the same 404 on each of these routes, whether it is changed, deleted,
  // asked for its papers or given a service. The service sent here is otherwise well formed, so
  // the vehicle is the only reason for the refusal.
  const json unknown = error_of(404, "Véhicule introuvable.");
  EXPECT_EQ(expect_answer(store.put(vehicle_path(99), {{"label", "A"}})), unknown);
  EXPECT_EQ(expect_answer(store.del(vehicle_path(99))), unknown);
  EXPECT_EQ(expect_answer(store.get(vehicle_path(99, "/papers"))), unknown);
  EXPECT_EQ(expect_answer(store.post(vehicle_path(99, "/services"), {{"date", "2027-01-02"}, {"kind", "vidange"}})),
            unknown);
  EXPECT_EQ(expect_answer(store.post(vehicle_path(id, "/papers"), {{"kind", "permis"}}))["status"], 400);
  // Dates are taken as year-month-day only; the day-first form that the messages use for display
  // is refused as input.
  EXPECT_EQ(expect_answer(store.post(vehicle_path(id, "/services"), {{"date", "02/01/2027"}, {"kind", "vidange"}}))
                ["status"],
            400);
  // Counts cannot be negative, so a sum of 0 means that both tables are empty.
  EXPECT_EQ(scalar(store, "SELECT COUNT(*) FROM vehicle_papers") + scalar(store, "SELECT COUNT(*) FROM vehicle_services"),
            0);
}

// A reading is checked against those dated the same day or earlier. It may repeat the last of them
// but not fall below it, and readings of later days do not hold it back.
TEST(FleetRegister, TheOdometerNeverGoesDownFromAnEarlierOrTheSameDay) {
  const TempStore store(now);
  const std::int64_t id = add_vehicle(store, {{"label", "Honda"}});
  const std::string services = vehicle_path(id, "/services");
  // The default cost of 1000 also marks the second service of 10 January, which lets the order of
  // two services on one day be checked further down.
  auto service = [&](std::string_view date, std::int64_t odometer, std::int64_t cost = 1000) {
    return expect_answer(store.post(services, {{"date", date}, {"kind", "vidange"}, {"cost", cost}, {"odometer", odometer}}));
  };
  EXPECT_EQ(service("2027-01-10", 12000, 15000)["status"], 200);
  EXPECT_EQ(service("2027-01-10", 12000)["status"], 200) << "the same reading again";
  const json going_down = error_of(400, "Le compteur ne peut pas descendre : dernier relevé 12000 km le 10/01/2027.");
  // Both refusals name the same reading: 11999 is below the 12000 of that very day, and 11000 on
  // the 20th is below the 12000 of ten days before.
  EXPECT_EQ(service("2027-01-10", 11999), going_down);
  EXPECT_EQ(service("2027-01-20", 11000), going_down);
  // A reading of an earlier day, below the later ones, is the past being filled in.
  EXPECT_EQ(service("2026-12-01", 9000, 25000)["status"], 200);
  // On 2 December the reading to respect is the 9000 of the day before, not the 12000 of January,
  // so 8999 is refused with the December figures in the message.
  EXPECT_EQ(service("2026-12-02", 8999),
            error_of(400, "Le compteur ne peut pas descendre : dernier relevé 9000 km le 01/12/2026."));
  // A service without reading is always taken.
  EXPECT_EQ(expect_answer(store.post(services, {{"date", "2027-01-05"}, {"kind", "pneus"}, {"cost", 7000}}))["status"],
            200);

  const json listed = expect_answer(store.get(services))["body"];
  std::vector<std::string> dates;
  for (const json& s : listed["services"]) dates.push_back(s["date"]);
  // Sorted by service date and not by order of entry. Only the four accepted services appear; the
  // three refused ones were not stored.
  EXPECT_EQ(dates, (std::vector<std::string>{"2027-01-10", "2027-01-10", "2027-01-05", "2026-12-01"}));
  EXPECT_EQ(listed["services"][0]["cost"], 1000) << "newest first: the later of two on one day";
  // The refused services add nothing to the total: 15000 + 1000 + 7000 + 25000 = 48000, the same
  // sum the register lists as services_total.
  EXPECT_EQ(listed["total_cost"], 15000 + 1000 + 7000 + 25000);
  EXPECT_EQ(listed_vehicle(store, id)["services_total"], 48000);
}

TEST(FleetRegister, AVehicleHeldByAnOpenDossierIsNeitherDeletedNorLentTwice) {
  const TempStore store(now);
  const std::int64_t id = add_vehicle(store, {{"label", "Honda"}, {"plate", "1 TBA"}});
  const std::int64_t other = add_vehicle(store, {{"label", "Yamaha"}});
  const std::int64_t rental = open_dossier(store, sale_on(id));
  EXPECT_EQ(listed_vehicle(store, id)["current_rental_id"], rental);
  EXPECT_EQ(expect_answer(store.get("/api/rentals"))["body"][0]["vehicle_id"], id);

  // Both counts are taken after the first dossier is open, so the figures below cover only what
  // follows.
  const std::int64_t rentals_before = scalar(store, "SELECT COUNT(*) FROM rentals");
  const std::int64_t movements_before = scalar(store, "SELECT COUNT(*) FROM rental_movements");
  const json already = error_of(409, "Ce véhicule est déjà loué à RAKOTO Jean.");
  EXPECT_EQ(expect_answer(store.post("/api/rentals", sale_on(id, "RABE Marie"))), already);
  const std::int64_t second = open_dossier(store, sale_on(other, "RABE Marie"));
  // The second dossier holds the other vehicle and tries to switch to the one already lent. The
  // check applies to a change as it does to a new dossier.
  EXPECT_EQ(expect_answer(store.put("/api/rentals/" + std::to_string(second), sale_on(id, "RABE Marie"))), already);
  EXPECT_EQ(scalar(store, "SELECT COUNT(*) FROM rentals"), rentals_before + 1);
  // The one added movement comes from opening the second dossier. The refused change must not
  // leave a modification behind, since an undo would then act on a change that did not happen.
  EXPECT_EQ(scalar(store, "SELECT COUNT(*) FROM rental_movements"), movements_before + 1) << "no modification saved";
  EXPECT_EQ(scalar(store, "SELECT vehicle_id FROM rentals WHERE id=" + std::to_string(second)), other);
  // An unknown vehicle is a 404, unlike one that is already lent, which is a 409.
  EXPECT_EQ(expect_answer(store.post("/api/rentals", sale_on(99)))["status"], 404);

  // The dossier that holds the vehicle may be changed and keep it; without one it works as before.
  EXPECT_EQ(expect_answer(store.put("/api/rentals/" + std::to_string(rental), sale_on(id, "RAKOTO Jean Paul")))["status"],
            200);
  EXPECT_EQ(open_dossier(store, sale_on(std::nullopt, "SANS Véhicule")) > 0, true);

  // The refusal names the client as changed just above, so the name is read from the dossier as it
  // now stands.
  EXPECT_EQ(expect_answer(store.del(vehicle_path(id))),
            error_of(409, "Ce véhicule est lié au dossier en cours de RAKOTO Jean Paul."));

  // Undoing a change of vehicle gives the dossier its vehicle back, unless another open dossier holds it by then.
  const std::string second_undo = "/api/rentals/" + std::to_string(second) + "/undo-last-change";
  EXPECT_EQ(expect_answer(store.put("/api/rentals/" + std::to_string(second), sale_on(std::nullopt, "RABE Marie")))["status"],
            200);
  // Undoing takes no data, hence the null body. The dossier gets back the vehicle it held before
  // the change, and the register shows it as the holder again.
  EXPECT_EQ(expect_answer(store.post(second_undo, nullptr))["status"], 200);
  EXPECT_EQ(listed_vehicle(store, other)["current_rental_id"], second);
  EXPECT_EQ(expect_answer(store.put("/api/rentals/" + std::to_string(second), sale_on(std::nullopt, "RABE Marie")))["status"],
            200);
  // The vehicle is lent to a third client between the change and its undo, so giving it back would
  // put it in two open dossiers.
  const std::int64_t third = open_dossier(store, sale_on(other, "RASOA Lova"));
  EXPECT_EQ(expect_answer(store.post(second_undo, nullptr)), error_of(409, "Ce véhicule est déjà loué à RASOA Lova."));
  EXPECT_EQ(listed_vehicle(store, other)["current_rental_id"], third);
  // The refused undo leaves the second dossier without a vehicle instead of restoring part of the
  // earlier row.
  EXPECT_EQ(scalar(store, "SELECT COUNT(*) FROM rentals WHERE vehicle_id IS NULL AND id=" + std::to_string(second)), 1);
  EXPECT_EQ(scalar(store, "SELECT COUNT(*) FROM vehicles WHERE id=" + std::to_string(id)), 1);

  // Freed from its dossier, the vehicle goes with its papers and services.
  EXPECT_EQ(expect_answer(store.put("/api/rentals/" + std::to_string(rental), sale_on(std::nullopt)))["status"], 200);
  EXPECT_EQ(listed_vehicle(store, id)["current_rental_id"], nullptr);
  EXPECT_EQ(expect_answer(store.post(vehicle_path(id, "/papers"), {{"kind", "assurance"}, {"valid_until", "2027-06-30"}}))
                ["status"],
            200);
  EXPECT_EQ(expect_answer(store.post(vehicle_path(id, "/services"), {{"kind", "freins"}, {"date", "2027-01-02"}}))["status"],
            200);
  EXPECT_EQ(expect_answer(store.del(vehicle_path(id)))["status"], 200);
  // Deleting the vehicle must leave no paper or service pointing to an id that is gone.
  EXPECT_EQ(scalar(store, "SELECT COUNT(*) FROM vehicle_papers") + scalar(store, "SELECT COUNT(*) FROM vehicle_services"),
            0);
}

// For each vehicle and kind only the paper with the latest end counts, so a renewed paper raises
// no alert. What remains is listed when it ends within 30 days of the given date or has already
// ended, provided the vehicle is still in the fleet.
TEST(FleetAlerts, PapersEndingWithinThirtyDaysOrEndedSoonestFirst) {
  const TempStore store(now);
  const std::int64_t honda = add_vehicle(store, {{"label", "Honda"}, {"plate", "1 TBA"}});
  const std::int64_t yamaha = add_vehicle(store, {{"label", "Yamaha"}});
  const std::int64_t retired = add_vehicle(store, {{"label", "Vieille"}, {"status", "retire"}});
  auto paper = [&](std::int64_t vehicle, std::string_view kind, std::string_view until) {
    EXPECT_EQ(expect_answer(store.post(vehicle_path(vehicle, "/papers"), {{"kind", kind}, {"valid_until", until}}))
                  ["status"],
              200);
  };
  paper(honda, "assurance", "2027-01-31");         // 30 days after the 1st: listed
  paper(honda, "visite_technique", "2027-02-01");  // 31 days: not yet
  paper(yamaha, "assurance", "2026-12-25");        // ended 7 days ago
  paper(yamaha, "visite_technique", "2026-11-30"); // ended, then renewed: hidden
  paper(yamaha, "visite_technique", "2027-12-31");
  paper(yamaha, "carte_grise", "");                // no end
  paper(retired, "assurance", "2027-01-02");       // out of the fleet

  const json alerts = expect_answer(store.get("/api/vehicles/alerts?date=2027-01-01"));
  // Counted from 1 January, 25 December gives -7 and 31 January gives 30, the last day still
  // listed. The earliest end comes first, and a vehicle without a plate shows null.
  EXPECT_EQ(alerts["body"],
            (json{{"papers",
                   {{{"days_left", -7}, {"kind", "assurance"}, {"label", "Yamaha"}, {"plate", nullptr},
                     {"valid_until", "2026-12-25"}, {"vehicle_id", yamaha}},
                    {{"days_left", 30}, {"kind", "assurance"}, {"label", "Honda"}, {"plate", "1 TBA"},
                     {"valid_until", "2027-01-31"}, {"vehicle_id", honda}}}}}));
  // Without a date: the clock's day (2027-01-03), one day later for the inspection.
  const json today = expect_answer(store.get("/api/vehicles/alerts"))["body"]["papers"];
  // Counted from 3 January, the inspection of 1 February is 29 days away and joins the two
  // insurances. Having the latest end, it comes last, at index 2.
  ASSERT_EQ(today.size(), 3u);
  EXPECT_EQ(today[2]["kind"], "visite_technique");
  EXPECT_EQ(today[2]["days_left"], 29);
  // A date that cannot be read is refused and does not fall back to the clock's day.
  EXPECT_EQ(expect_answer(store.get("/api/vehicles/alerts?date=demain"))["status"], 400);

  // The next paper to expire, as the register lists it: the latest of each
  // kind, the one of them that ends first.
  const json listed = listed_vehicle(store, yamaha);
  // The latest insurance ends on 2026-12-25 and the latest inspection on 2027-12-31, so the
  // insurance is shown even though it has already ended. The registration paper has no end and
  // does not compete.
  EXPECT_EQ(listed["next_paper_until"], "2026-12-25");
  EXPECT_EQ(listed["next_paper_kind"], "assurance");
  EXPECT_EQ(listed_vehicle(store, honda)["next_paper_until"], "2027-01-31");
  // Deleting the newer paper brings the older one back.
  const json papers = expect_answer(store.get(vehicle_path(yamaha, "/papers")))["body"];
  ASSERT_EQ(papers.size(), 4u);
  // Makes sure that the first paper is the renewal, because the deletion below takes whichever id
  // stands at index 0.
  EXPECT_EQ(papers[0]["valid_until"], "2027-12-31");
  EXPECT_EQ(expect_answer(store.del("/api/vehicle-papers/" + std::to_string(papers[0]["id"].get<std::int64_t>())))
                ["status"],
            200);
  // With the renewal gone, the inspection that ended on 30 November is the latest of its kind
  // again, so the list grows from two papers to three.
  EXPECT_EQ(expect_answer(store.get("/api/vehicles/alerts?date=2027-01-01"))["body"]["papers"].size(), 3u);
  EXPECT_EQ(expect_answer(store.del("/api/vehicle-papers/999")), error_of(404, "Papier introuvable."));
}

TEST(FleetHandover, TheClosingPaymentOfASaleCedesTheVehicleAndItsUndoTakesItBack) {
  const TempStore store(now);
  // Starts from a status other than the default, so that the undo has to bring back the earlier
  // status and cannot pass by setting "disponible".
  const std::int64_t id = add_vehicle(store, {{"label", "Honda"}, {"status", "en_reparation"}});
  EXPECT_EQ(expect_answer(store.post(vehicle_path(id, "/papers"), {{"kind", "assurance"}, {"valid_until", "2027-01-10"}}))
                ["status"],
            200);
  const std::int64_t rental = open_dossier(store, sale_on(id));
  EXPECT_EQ(pay(store, rental, 10000, "2027-01-04")["status"], 200);
  EXPECT_EQ(listed_vehicle(store, id)["status"], "en_reparation") << "a part payment hands nothing over";

  // 10000 and then 20000 reach the 30000 due, so this payment closes the dossier. The handover
  // keeps the dossier's id and the payment's date, and the vehicle no longer has a current
  // dossier.
  EXPECT_EQ(pay(store, rental, 20000, "2027-01-06")["status"], 200);
  json vehicle = listed_vehicle(store, id);
  EXPECT_EQ(vehicle["status"], "cede");
  EXPECT_EQ(vehicle["ceded_rental_id"], rental);
  EXPECT_EQ(vehicle["ceded_date"], "2027-01-06");
  EXPECT_EQ(vehicle["current_rental_id"], nullptr);
  // The insurance ends on 10 January, five days after the date asked for, and would be listed if
  // the vehicle still belonged to the fleet.
  EXPECT_EQ(expect_answer(store.get("/api/vehicles/alerts?date=2027-01-05"))["body"]["papers"], json::array())
      << "a ceded vehicle is no longer the agency's";
  // Changing the ceded vehicle's data keeps it ceded.
  EXPECT_EQ(expect_answer(store.put(vehicle_path(id), {{"label", "Honda CG"}, {"status", "disponible"}}))["status"], 200);
  EXPECT_EQ(listed_vehicle(store, id)["status"], "cede");

  const json undone = expect_answer(store.post("/api/rentals/" + std::to_string(rental) + "/undo-last-change", nullptr));
  EXPECT_EQ(undone["status"], 200);
  vehicle = listed_vehicle(store, id);
  // The status from before the handover returns, not the "disponible" sent in the meantime, while
  // the label changed in between stays. The undo therefore reverses the handover alone and does
  // not restore the whole vehicle as it was.
  EXPECT_EQ(vehicle["status"], "en_reparation");
  EXPECT_EQ(vehicle["ceded_rental_id"], nullptr);
  EXPECT_EQ(vehicle["ceded_date"], nullptr);
  EXPECT_EQ(vehicle["current_rental_id"], rental);
  EXPECT_EQ(vehicle["label"], "Honda CG");
}

TEST(FleetHandover, DailyAndOneTimeRentalsGiveTheVehicleBackInsteadOfCedingIt) {
  const TempStore store(now);
  const std::int64_t id = add_vehicle(store, {{"label", "Tuk-tuk"}});
  // The mode is read from the notes: without an APP_MODE entry, the same dossier is a sale-rental
  // and its last payment would cede the vehicle.
  const std::int64_t rental = open_dossier(store, sale_on(id, "RAKOTO Jean", "APP_MODE=ONE_TIME"));
  EXPECT_EQ(pay(store, rental, 30000, "2027-01-06")["status"], 200);
  EXPECT_EQ(scalar(store, "SELECT is_completed FROM rentals WHERE id=" + std::to_string(rental)), 1);
  const json vehicle = listed_vehicle(store, id);
  EXPECT_EQ(vehicle["status"], "disponible");
  EXPECT_EQ(vehicle["current_rental_id"], nullptr);
  // Opening a new dossier on the vehicle straight away also shows that the paid one no longer
  // holds it.
  const std::int64_t daily = open_dossier(store, sale_on(id, "RABE", "APP_MODE=DAILY_SIMPLE"));
  // 90000 is three times what three days cost, yet a daily rental is not closed by it: the dossier
  // still holds the vehicle afterwards.
  EXPECT_EQ(pay(store, daily, 90000, "2027-01-06")["status"], 200);
  EXPECT_EQ(listed_vehicle(store, id)["status"], "disponible");
  EXPECT_EQ(listed_vehicle(store, id)["current_rental_id"], daily);
}

// A closed dossier holds no vehicle; reopening it, by undoing its closing
// payment or by a change that leaves it open, takes its vehicle back only when
// no other open dossier holds it by then. A sale's vehicle stays ceded meanwhile.
TEST(FleetHandover, AClosedDossierReopensOnlyOnAVehicleNoOtherOpenDossierHolds) {
  struct Case {
    std::string_view name;
    std::string_view notes;
    bool by_undo;
    std::string_view status_while_closed;
  };
  // A paid one-time rental leaves the vehicle available, a paid sale leaves it ceded. The status
  // expected during the closed period differs for that reason, while the rule for reopening is the
  // same.
  for (const Case& c : {Case{"one-time, undo", "APP_MODE=ONE_TIME", true, "disponible"},
                        Case{"one-time, change", "APP_MODE=ONE_TIME", false, "disponible"},
                        Case{"sale, undo", "", true, "cede"}}) {
    SCOPED_TRACE(c.name);
    const TempStore store(now);
    const std::int64_t id = add_vehicle(store, {{"label", "Honda"}});
    const json first_body = sale_on(id, "RAKOTO Jean", c.notes);
    const std::int64_t first = open_dossier(store, first_body);
    ASSERT_EQ(pay(store, first, 30000, "2027-01-06")["status"], 200);
    // A closed dossier does not stop a new one from taking the vehicle, even when the sale has
    // ceded it. This sets up the conflict that the reopening then meets.
    const std::int64_t second = open_dossier(store, sale_on(id, "RABE Marie"));
    const std::string first_path = "/api/rentals/" + std::to_string(first);
    // The change reopens the dossier because first_body has no is_completed member, and an absent
    // flag is stored as 0.
    auto reopen = [&] {
      return expect_answer(c.by_undo ? store.post(first_path + "/undo-last-change", nullptr)
                                     : store.put(first_path, first_body));
    };
    // Another dossier now holds the vehicle, but a change that leaves this one closed claims
    // nothing and is accepted. It comes before the count below because it writes a movement of its
    // own.
    if (!c.by_undo) {
      json kept_closed = first_body;
      kept_closed["is_completed"] = true;
      EXPECT_EQ(expect_answer(store.put(first_path, kept_closed))["status"], 200) << "a change that keeps it closed";
    }
    const std::int64_t movements_before = scalar(store, "SELECT COUNT(*) FROM rental_movements");

    // The refusal must come before anything is written: the dossier stays closed, its history does
    // not grow and the vehicle stays with the second client.
    EXPECT_EQ(reopen(), error_of(409, "Ce véhicule est déjà loué à RABE Marie."));
    EXPECT_EQ(scalar(store, "SELECT is_completed FROM rentals WHERE id=" + std::to_string(first)), 1);
    EXPECT_EQ(scalar(store, "SELECT COUNT(*) FROM rental_movements"), movements_before) << "nothing written";
    EXPECT_EQ(listed_vehicle(store, id)["current_rental_id"], second);
    EXPECT_EQ(listed_vehicle(store, id)["status"], c.status_while_closed);

    // Once the other dossier lets the vehicle go, the closed one reopens on it.
    ASSERT_EQ(expect_answer(store.put("/api/rentals/" + std::to_string(second), sale_on(std::nullopt, "RABE Marie")))
                  ["status"],
              200);
    // The same request that was refused now passes, so the refusal depended only on who held the
    // vehicle. In the sale case the undo also turns "cede" back into "disponible".
    EXPECT_EQ(reopen()["status"], 200);
    EXPECT_EQ(scalar(store, "SELECT is_completed FROM rentals WHERE id=" + std::to_string(first)), 0);
    EXPECT_EQ(listed_vehicle(store, id)["current_rental_id"], first);
    EXPECT_EQ(listed_vehicle(store, id)["status"], "disponible");
  }
}

// A store written before the register: no vehicle table, dossiers without
// their vehicle column.
TEST(FleetStore, AnEarlierStoreIsUpgradedInPlaceWithoutLosingARow) {
  const TempStore store(now);
  // Takes a current store back to the earlier layout by removing the three tables and the column,
  // then adds a dossier under a fixed id so that it can be recognised after the upgrade.
  store.execute(
      "DROP TABLE vehicles; DROP TABLE vehicle_papers; DROP TABLE vehicle_services;"
      "ALTER TABLE rentals DROP COLUMN vehicle_id;"
      "INSERT INTO rentals (id, name, brand, daily_rate, type, start_date, end_date, contract_days) "
      "VALUES (4, 'Ancien', 'Honda', 8000, 'moto', '2026-12-01', '2026-12-31', 26)");
  // The first request after the tables were dropped must already find the new layout: the old
  // dossier is listed with a null vehicle.
  const json dossiers = expect_answer(store.get("/api/rentals"))["body"];
  ASSERT_EQ(dossiers.size(), 1u);
  EXPECT_EQ(dossiers[0]["name"], "Ancien");
  EXPECT_EQ(dossiers[0]["vehicle_id"], nullptr);
  const std::int64_t id = add_vehicle(store, {{"label", "Honda"}});
  // The upgraded dossier can then be tied to a vehicle like any other.
  EXPECT_EQ(expect_answer(store.put("/api/rentals/4", sale_on(id, "Ancien")))["status"], 200);
  EXPECT_EQ(listed_vehicle(store, id)["current_rental_id"], 4);
}

json fleet_backup(const TempStore& store) {
  const json answer = expect_answer(store.get("/api/backup/rentals"));
  EXPECT_EQ(answer["status"], 200);
  return answer["body"];
}

TEST(FleetStore, BackupCarriesTheRegisterAndAnEarlierDocumentRestoresWithoutIt) {
  const TempStore original(now);
  // Fills optional members such as the chassis number and the price, so that the comparison of the
  // two documents below covers them as well.
  const std::int64_t id = add_vehicle(original, {{"label", "Honda"}, {"plate", "1 TBA"}, {"chassis_number", "ME4JC"},
                                                 {"purchase_price", 4500000}, {"year", 2021}});
  add_vehicle(original, {{"label", "Vélo"}, {"type", "velo"}});
  ASSERT_EQ(expect_answer(original.post(vehicle_path(id, "/papers"),
                                        {{"kind", "assurance"}, {"number", "ARO-1"}, {"valid_until", "2027-02-01"}}))
                ["status"],
            200);
  ASSERT_EQ(expect_answer(original.post(vehicle_path(id, "/services"),
                                        {{"kind", "vidange"}, {"date", "2027-01-02"}, {"cost", 15000}, {"odometer", 800}}))
                ["status"],
            200);
  const std::int64_t rental = open_dossier(original, sale_on(id));
  // Paying the 30000 at once closes the sale, so the document holds a ceded vehicle and the
  // movement needed to undo it.
  ASSERT_EQ(pay(original, rental, 30000, "2027-01-06")["status"], 200);
  const json document = fleet_backup(original);
  ASSERT_EQ(document["vehicles"].size(), 2u);
  EXPECT_EQ(document["vehicles"][0]["status"], "cede");
  EXPECT_EQ(document["vehicle_papers"].size(), 1u);
  EXPECT_EQ(document["vehicle_services"].size(), 1u);
  EXPECT_EQ(document["rentals"][0]["vehicle_id"], id);

  // New to new: the same document again, the handover included.
  const TempStore copy(now);
  // The copy starts with a vehicle of its own. The restore must replace it, not add to it, or the
  // two documents would differ below.
  add_vehicle(copy, {{"label", "Sera remplacé"}});
  ASSERT_EQ(expect_answer(copy.post("/api/restore/rentals", document))["status"], 200);
  // Equality also requires the ids to be kept, since dossiers, papers and services refer to
  // vehicles by id.
  EXPECT_EQ(fleet_backup(copy), document);
  // ...and the undo of the closing payment still takes the vehicle back.
  ASSERT_EQ(expect_answer(copy.post("/api/rentals/" + std::to_string(rental) + "/undo-last-change", nullptr))["status"],
            200);
  EXPECT_EQ(listed_vehicle(copy, id)["status"], "disponible");

  // Old to new: a document written before the register restores with no vehicle.
  json earlier = document;
  // Removes the members instead of emptying them, because an earlier document does not have them
  // at all.
  for (const char* member : {"vehicles", "vehicle_papers", "vehicle_services"}) earlier.erase(member);
  for (json& dossier : earlier["rentals"]) dossier.erase("vehicle_id");
  ASSERT_EQ(expect_answer(copy.post("/api/restore/rentals", earlier))["status"], 200);
  const json restored = fleet_backup(copy);
  // The copy still held the vehicles of the previous restore, so a missing member has to empty its
  // table and not leave it as it was.
  EXPECT_EQ(restored["vehicles"], json::array());
  EXPECT_EQ(restored["vehicle_papers"], json::array());
  EXPECT_EQ(restored["vehicle_services"], json::array());
  EXPECT_EQ(restored["rentals"][0]["vehicle_id"], nullptr);
  EXPECT_EQ(restored["rentals"][0]["name"], "RAKOTO Jean");

  // Reset empties the register like the dossier tables.
  ASSERT_EQ(expect_answer(original.post("/api/reset/all", {{"confirm", "ENTDUXLHS IWLN"}}))["status"], 200);
  EXPECT_EQ(expect_answer(original.get("/api/vehicles"))["body"], json::array());
  // The original store had one paper and one service until here, so the zero comes from the reset.
  EXPECT_EQ(scalar(original, "SELECT COUNT(*) FROM vehicle_papers") +
                scalar(original, "SELECT COUNT(*) FROM vehicle_services"),
            0);
}

}  // namespace
}  // namespace vora::testing
