// The spreadsheet import: values read as people write them, a French message
// per refused value, nothing written unless every line is sound, a copy of
// the store first, clients found again rather than doubled, and dossiers that
// are exactly those the dossier form would have opened.
#include <gtest/gtest.h>

#include "import/sheet_values.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Fixed time given to the stores. It shows up in the expected results: the copy is named
// 2024-03-01_1000, and a remainder without its own date falls due from 2024-03-01.
constexpr std::string_view now = "2024-03-01 10:00:00";

// Returns status and body together, so that callers can check refusals as well as counts. Unless
// told otherwise it really writes.
json import_request(const TempStore& store, const json& rows, bool dry_run = false) {
  return expect_answer(store.post("/api/import", {{"dry_run", dry_run}, {"rows", rows}}));
}

json list(const TempStore& store, std::string_view path) { return expect_answer(store.get(path))["body"]; }

// A sound sheet line on which each test changes what it is about. update() replaces members that
// exist and adds new ones, so a test blanks a cell with "" rather than removing it. The card
// number is the one that several tests store beforehand, which makes this line match that client.
json rakoto(const json& changes = json::object()) {
  json row = {{"line", 2},          {"nom", "Rakoto"},         {"prenoms", "Jean"},        {"cin", "101201301401"},
              {"phone", "0340000001"}, {"type", "moto"},       {"brand", "Haojue"},        {"daily_rate", "8000"},
              {"start_date", "2024-01-08"}, {"end_date", "2024-01-15"}};
  row.update(changes);
  return row;
}

// The complete body of an import answer. Comparing against it also checks that no errors came
// along when none were given.
json counts(int created, int matched, int dossiers, const json& errors = json::array()) {
  return {{"clients_created", created}, {"clients_matched", matched}, {"dossiers_created", dossiers}, {"errors", errors}};
}

TEST(SheetValues, DatesAmountsAndDaysReadAsPeopleWriteThem) {
  struct DateCase { std::string_view text; std::optional<std::string> date; };
  // Slashed dates are read day first, so "1/2/2024" is 1 February. A bare number such as 45322 is
  // a spreadsheet's day count: 45292 is 1 January 2024, and 30 days later is the 31st. "2024"
  // alone is refused rather than read as such a count. Dates must exist: 29 February passes for
  // 2024 and fails for 2023.
  const DateCase dates[] = {
      {"31/01/2024", "2024-01-31"}, {"31/01/24", "2024-01-31"}, {"2024-01-31", "2024-01-31"},
      {"45322", "2024-01-31"},      {"1/2/2024", "2024-02-01"}, {"31-01-2024", "2024-01-31"},
      {"31.01.2024", "2024-01-31"}, {" 29/02/2024 ", "2024-02-29"}, {"31/02/2024", std::nullopt},
      {"29/02/2023", std::nullopt}, {"2024", std::nullopt},      {"13/13/2024", std::nullopt},
      {"hier", std::nullopt},       {"31/01", std::nullopt},     {"2024-1-31x", std::nullopt},
  };
  for (const auto& [text, date] : dates) EXPECT_EQ(import::read_sheet_date(text), date) << text;

  struct NumberCase { std::string_view text; std::optional<std::int64_t> value; };
  // A dot, comma or blank is accepted as a separator of thousands, so "8.000" is 8000. "8.5",
  // "80.00" and "8.000.00" do not end in a group of three digits and are refused instead of being
  // rounded or misread. The blanks may also be no-break ones (U+00A0, U+202F), and "Ar" may follow
  // a number but not replace it.
  const NumberCase amounts[] = {
      {"8000", 8000},        {"8 000", 8000},        {"8.000", 8000},          {"8.000 Ar", 8000},
      {"8 000 Ar", 8000},    {"8\u00a0000\u00a0Ar", 8000}, {"1\u202f250\u202f000", 1250000}, {"8,000", 8000},
      {"0", 0},              {"huit mille", std::nullopt}, {"8.5", std::nullopt},       {"-8000", std::nullopt},
      {"80.00", std::nullopt}, {"Ar", std::nullopt},   {"8.000.00", std::nullopt},
  };
  for (const auto& [text, value] : amounts) EXPECT_EQ(import::read_sheet_amount(text), value) << text;

  // Days may carry their unit, and 0 is a valid answer. Unlike in an amount such as "8,000", the
  // comma of "40,5" does not make a number here.
  const NumberCase days[] = {{"40", 40}, {"40 jours", 40}, {"40 j", 40}, {"0", 0},
                             {"40,5", std::nullopt}, {"-3", std::nullopt}, {"quarante", std::nullopt}};
  for (const auto& [text, value] : days) EXPECT_EQ(import::read_sheet_days(text), value) << text;
}

TEST(SheetImport, EachRefusedValueIsNamedOnItsLineAndColumn) {
  const TempStore store(now);
  struct Case { json changes; std::string column; std::string message; };
  // Each case spoils one point of the sound line, so exactly one error is expected. A cell of
  // blanks counts as empty. When the end date is missing and no days are given, the error is put
  // on contract_days, since either of the two would have been enough. Messages quote the cell as
  // it was typed.
  const Case cases[] = {
      {{{"start_date", "31/02/2024"}}, "start_date", "Date illisible : « 31/02/2024 »."},
      {{{"end_date", "demain"}}, "end_date", "Date illisible : « demain »."},
      {{{"remaining_days", "10"}, {"due_from", "05/13/2024"}}, "due_from", "Date illisible : « 05/13/2024 »."},
      {{{"daily_rate", "huit mille"}}, "daily_rate", "Tarif illisible : « huit mille »."},
      {{{"daily_rate", ""}}, "daily_rate", "Tarif obligatoire."},
      {{{"type", "camion"}}, "type", "Onglet inconnu : « camion »."},
      {{{"mode", "location"}}, "mode", "Mode inconnu : « location »."},
      {{{"nom", " "}}, "nom", "Nom obligatoire."},
      {{{"prenoms", ""}}, "prenoms", "Prénoms obligatoires."},
      {{{"contract_days", "trente"}}, "contract_days", "Nombre de jours illisible : « trente »."},
      {{{"remaining_days", "beaucoup"}}, "remaining_days", "Nombre de jours illisible : « beaucoup »."},
      {{{"start_date", ""}}, "start_date", "Date début obligatoire."},
      {{{"end_date", "2024-01-01"}}, "end_date", "Date fin avant la date début : « 2024-01-01 »."},
      {{{"end_date", ""}}, "contract_days", "Jours ou date fin obligatoire."},
      {{{"mode", "ponctuelle"}, {"type", "moto"}, {"remaining_days", "5"}}, "remaining_days",
       "Reste (jours) possible seulement pour un contrat de vente."},
  };
  for (const Case& c : cases) {
    // Refused values are an ordinary answer with status 200; status 400 is for a body without
    // rows. Comparing the whole array also excludes any further error on the line.
    const json answer = import_request(store, json::array({rakoto(c.changes)}), true);
    EXPECT_EQ(answer["status"], 200);
    EXPECT_EQ(answer["body"]["errors"], json::array({{{"column", c.column}, {"line", 2}, {"message", c.message}}}))
        << c.changes.dump();
  }
  // Several faults of one line are all told, in the order of its columns.
  const json answer = import_request(store, json::array({rakoto({{"line", 7}, {"nom", ""}, {"daily_rate", "x"}})}), true);
  EXPECT_EQ(answer["body"]["errors"].size(), 2u);
  // The error carries the number that the line brought with it, 7, not its position in the
  // request.
  EXPECT_EQ(answer["body"]["errors"][1]["line"], 7);
  EXPECT_EQ(list(store, "/api/rental-clients"), json::array());
}

TEST(SheetImport, AnErrorOnTheLastLineWritesNothingAndADryRunWritesNothing) {
  const TempStore store(now);
  json rows = json::array();
  for (int line = 2; line <= 30; ++line)
    rows.push_back(rakoto({{"line", line}, {"cin", std::to_string(100000000000 + line)}, {"nom", "N" + std::to_string(line)}}));
  json last = rakoto({{"line", 31}, {"nom", "Dernier"}, {"cin", ""}, {"start_date", "30/02/2024"}});
  rows.push_back(last);

  // The counts are all zero although 29 lines are sound: one bad line holds back the whole import,
  // and the counts say what was done.
  const json refused = import_request(store, rows);
  EXPECT_EQ(refused["body"], counts(0, 0, 0, json::array({{{"column", "start_date"}, {"line", 31},
                                                           {"message", "Date illisible : « 30/02/2024 »."}}})));
  // push_back stored a copy of last, so the correction has to be made in rows itself.
  rows.back()["start_date"] = "2024-01-08";
  // A dry run reports the counts that a real import would give, yet the three lists read next must
  // still be empty. The copies are among them, so neither the refused import nor the dry run made
  // one.
  EXPECT_EQ(import_request(store, rows, true)["body"], counts(30, 0, 30));
  EXPECT_EQ(list(store, "/api/rental-clients"), json::array());
  EXPECT_EQ(list(store, "/api/rentals"), json::array());
  EXPECT_EQ(list(store, "/api/copies")["copies"], json::array());

  // The same counts as in the dry run: had that run left clients behind, they would be matched
  // here instead of created.
  EXPECT_EQ(import_request(store, rows)["body"], counts(30, 0, 30));
  EXPECT_EQ(list(store, "/api/rentals").size(), 30u);
  // One movement for each dossier opened.
  EXPECT_EQ(list(store, "/api/rental-movements").size(), 30u);
}

TEST(SheetImport, TheStoreIsCopiedBeforeTheImportIsWritten) {
  const TempStore store(now);
  // A client that exists beforehand lets the copy's counts tell the state before the import (1
  // client, 0 dossiers) from the state after it (2 and 1).
  store.execute("INSERT INTO rental_clients (rental_type, nom, prenoms) VALUES ('moto', 'Rabe', 'Marie')");
  EXPECT_EQ(import_request(store, json::array({rakoto()}))["body"], counts(1, 0, 1));
  const json copies = list(store, "/api/copies")["copies"];
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]["name"], "credits-2024-03-01_1000-avant-import.db");
  EXPECT_EQ(copies[0]["reason"], "avant-import");
  EXPECT_EQ(copies[0]["counts"], json({{"clients", 1}, {"dossiers", 0}, {"payments", 0}}));
  // The copy undoes the import.
  EXPECT_EQ(expect_answer(store.post("/api/copies/restore", {{"name", copies[0]["name"]}}))["status"], 200);
  EXPECT_EQ(list(store, "/api/rentals"), json::array());
  // Restoring removes the imported client and keeps the earlier one, so the store is back to its
  // state before the import and not merely emptied.
  EXPECT_EQ(list(store, "/api/rental-clients").size(), 1u);
}

TEST(SheetImport, ClientsAreFoundAgainByCardOrByNameAndPhone) {
  const TempStore store(now);
  // Ids 1 to 3 are taken by these clients, so those that the import creates start at 4. The first
  // has a card and no phone, the second a phone and no card, the third both.
  store.execute(
      "INSERT INTO rental_clients (rental_type, nom, prenoms, cin, phone) VALUES "
      "('moto', 'Rakoto', 'Jean', '101201301401', ''), ('moto', 'Rabe', 'Marie Claire', '', '034 11 222 33'), "
      "('moto', 'Randria', 'Paul', '909090909090', '0320000000')");
  const json rows = json::array({
      // card number with blanks, other names: the card wins
      rakoto({{"line", 2}, {"nom", "RAKOTO"}, {"prenoms", "J."}, {"cin", "101 201 301 401"}, {"phone", ""}}),
      // same names and phone, case and blanks ignored
      rakoto({{"line", 3}, {"nom", "rabe"}, {"prenoms", "MARIE  claire"}, {"cin", ""}, {"phone", "0341122233"}}),
      // same names and phone as a client of the register but another card: another person
      rakoto({{"line", 4}, {"nom", "Randria"}, {"prenoms", "Paul"}, {"cin", "111111111111"}, {"phone", "0320000000"}}),
      // a new person on two lines, the second without card: one client
      rakoto({{"line", 5}, {"nom", "Ravelo"}, {"prenoms", "Hery"}, {"cin", "222 222 222 222"}, {"phone", "033"}}),
      rakoto({{"line", 6}, {"nom", "RAVELO"}, {"prenoms", "hery"}, {"cin", ""}, {"phone", "0 33"}}),
      // a line of client members only
      {{"line", 7}, {"nom", "Rasoa"}, {"prenoms", "Lala"}, {"cin", "333333333333"}},
      // a line of blank cells is passed over
      {{"line", 8}, {"nom", ""}, {"prenoms", " "}},
  });
  EXPECT_EQ(import_request(store, rows)["body"], counts(3, 2, 5));
  json new_clients = json::object();
  for (const json& client : list(store, "/api/rental-clients")) {
    if (client["id"] > 3) new_clients[client["id"].dump()] = {client["nom"], client["cin"], client["rental_type"]};
  }
  // Card numbers are stored without their blanks. Rasoa's line names no type, and she is
  // registered under "moto".
  EXPECT_EQ(new_clients, json({{"4", {"Randria", "111111111111", "moto"}},
                               {"5", {"Ravelo", "222222222222", "moto"}},
                               {"6", {"Rasoa", "333333333333", "moto"}}}));
  json client_of_dossier;
  for (const json& dossier : list(store, "/api/rentals")) client_of_dossier[dossier["name"].get<std::string>()] = dossier["client_id"];
  // Dossiers take the name from the register, so the line that said "RAKOTO" and "J." gives
  // "Rakoto Jean". Ravelo's two dossiers fall under one key here, which is why the number of
  // dossiers is checked separately.
  EXPECT_EQ(client_of_dossier, json({{"Rakoto Jean", 1}, {"Rabe Marie Claire", 2}, {"Randria Paul", 4}, {"Ravelo Hery", 5}}));
  EXPECT_EQ(list(store, "/api/rentals").size(), 5u);
}

// The dossier and creation movement an import opens, against those that the
// dossier form's request opens in a store of the same state.
void expect_same_as_form(const json& sheet_row, const json& form_body) {
  // Both stores get the same time and the same client, so ids and creation times can be compared
  // as they are; a difference can then come from the way the dossier was opened.
  const TempStore imported(now), typed(now);
  for (const TempStore* store : {&imported, &typed})
    store->execute("INSERT INTO rental_clients (rental_type, nom, prenoms, cin) VALUES ('moto', 'Rakoto', 'Jean', '101201301401')");
  // The client must be matched by card, not created, because the form's request refers to client
  // 1.
  EXPECT_EQ(import_request(imported, json::array({sheet_row}))["body"], counts(0, 1, 1));
  EXPECT_EQ(expect_answer(typed.post("/api/rentals", form_body))["body"], json({{"id", 1}}));
  EXPECT_EQ(list(imported, "/api/rentals"), list(typed, "/api/rentals"));
  EXPECT_EQ(list(imported, "/api/rental-movements"), list(typed, "/api/rental-movements"));
  // Two empty lists would be equal as well, so this makes sure that there was a dossier to
  // compare.
  EXPECT_EQ(list(imported, "/api/rentals").size(), 1u);
}

// remaining_days fills both contract_days and initial_remaining_days, whatever the paper dates
// span. The due date goes into old_real_start_date and again into the notes after "DEPART=", so
// the two must agree. In the first line "45322" becomes 2024-01-31 and "05/02/24" becomes
// 2024-02-05.
TEST(SheetImport, ATakeoverLineOpensTheDossierThePaperLedgerTakeoverOpens) {
  // The form's request for a contract of the paper ledger: 40 days left,
  // falling due from 2024-02-05; the paper contract's dates stay historical.
  expect_same_as_form(rakoto({{"start_date", "02/11/2023"}, {"end_date", "45322"}, {"daily_rate", "8 000 Ar"},
                              {"remaining_days", "40"}, {"due_from", "05/02/24"}, {"type", "Moto"}}),
                      {{"client_id", 1}, {"name", "Rakoto Jean"}, {"brand", "Haojue"}, {"daily_rate", 8000},
                       {"type", "moto"}, {"start_date", "2023-11-02"}, {"end_date", "2024-01-31"},
                       {"contract_days", 40}, {"initial_remaining_days", 40}, {"old_real_start_date", "2024-02-05"},
                       {"notes", "ANCIEN_CONTRAT_CAHIER|DEPART=2024-02-05"}});
  // Without "Dû à partir du", the remainder falls due from the day of the import.
  expect_same_as_form(rakoto({{"remaining_days", "12"}}),
                      {{"client_id", 1}, {"name", "Rakoto Jean"}, {"brand", "Haojue"}, {"daily_rate", 8000},
                       {"type", "moto"}, {"start_date", "2024-01-08"}, {"end_date", "2024-01-15"},
                       {"contract_days", 12}, {"initial_remaining_days", 12}, {"old_real_start_date", "2024-03-01"},
                       {"notes", "ANCIEN_CONTRAT_CAHIER|DEPART=2024-03-01"}});
}

// The same dates count differently by mode. From Monday 8 to Monday 15 January there are 8
// calendar days, which is the one-time count. Leaving out Sunday 14 gives 7, but a sale gives 6,
// so it does not count both end dates. A daily rental uses neither: its end date is stored empty
// and its days are 36500.
TEST(SheetImport, OtherLinesOpenTheDossierOfTheirModeAsTheFormDoes) {
  // A sale without days: the working days between the dates (Sunday left out).
  expect_same_as_form(rakoto(), {{"client_id", 1}, {"name", "Rakoto Jean"}, {"brand", "Haojue"}, {"daily_rate", 8000},
                                 {"type", "moto"}, {"start_date", "2024-01-08"}, {"end_date", "2024-01-15"},
                                 {"contract_days", 6}, {"notes", ""}});
  // The type may be blank in this mode, as the mode alone decides the stored "daily_simple". The
  // end date given on the line is not kept.
  expect_same_as_form(rakoto({{"mode", "Journalière"}, {"type", ""}, {"daily_rate", "5.000"}}),
                      {{"client_id", 1}, {"name", "Rakoto Jean"}, {"brand", "Haojue"}, {"daily_rate", 5000},
                       {"type", "daily_simple"}, {"start_date", "2024-01-08"}, {"end_date", ""},
                       {"contract_days", 36500}, {"notes", "APP_MODE=DAILY_SIMPLE"}});
  // One-time: the calendar days from start to end, both counted.
  expect_same_as_form(rakoto({{"mode", "ponctuelle"}, {"type", "Tuctuc"}, {"daily_rate", "50 000"}}),
                      {{"client_id", 1}, {"name", "Rakoto Jean"}, {"brand", "Haojue"}, {"daily_rate", 50000},
                       {"type", "one_time_tuctuc"}, {"start_date", "2024-01-08"}, {"end_date", "2024-01-15"},
                       {"contract_days", 8}, {"notes", "APP_MODE=ONE_TIME"}});
}

TEST(SheetImport, TheAgencysOwnTabsAreNamedByIdOrLabel) {
  const TempStore store(now);
  // The tab's id and label differ in case and separator. The cell "Tuk-tuk" equals neither
  // exactly, so finding it shows that the comparison looks past both; the stored type must be the
  // id.
  store.execute(R"sql(UPDATE settings SET value = '[{"id":"tuk_tuk","label":"TUK TUK","baseType":"moto","rates":[]}]'
                       WHERE key = 'rental_custom_tabs')sql");
  const json rows = json::array({rakoto({{"type", "Tuk-tuk"}}), rakoto({{"line", 3}, {"type", "tuk_tuk"}}),
                                 rakoto({{"line", 4}, {"type", "Bicyclette"}})});
  // The three lines describe one person, so one client is created and three dossiers are opened.
  EXPECT_EQ(import_request(store, rows)["body"], counts(1, 0, 3));
  // A multiset makes the check independent of the order of the list while still counting that
  // "tuk_tuk" occurs twice.
  std::multiset<std::string> types;
  for (const json& dossier : list(store, "/api/rentals")) types.insert(dossier["type"].get<std::string>());
  EXPECT_EQ(types, (std::multiset<std::string>{"bicyclette", "tuk_tuk", "tuk_tuk"}));
  // The client takes the tab of the first line that names them; the later "Bicyclette" line does
  // not change it.
  EXPECT_EQ(list(store, "/api/rental-clients")[0]["rental_type"], "tuk_tuk");
}

TEST(SheetImport, ABodyWithoutRowsIsRefused) {
  const TempStore store(now);
  // Rows that are missing, rows that are not an array and a null body all get the same refusal,
  // with status 400 instead of a list of errors.
  for (const json& body : {json::object(), json{{"rows", "x"}}, json(nullptr)})
    EXPECT_EQ(expect_answer(store.post("/api/import", body)),
              json({{"status", 400}, {"body", {{"error", "Aucune ligne à importer."}}}}));
}

}  // namespace
}  // namespace vora::testing
