/*
 * Builds the store's version token from three readings of the database file: the counter in its
 * header, its size and its modification time. store_version gets the main file's path from the
 * open connection, takes a ReadLock on that same connection and only then lets file_token read the
 * file, so the three parts are taken with no commit in between. read_store_version turns the
 * token, or the failure, into a command outcome.
 */
#include "store/store_version.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "store/utf8_path.hpp"

namespace vora::store {

namespace {

constexpr std::streamoff change_counter_offset = 24;

std::expected<std::uint32_t, Failure> read_change_counter(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 4> bytes{};
  if (!in.seekg(change_counter_offset) || !in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
    return std::unexpected(Failure("En-tête du fichier de données illisible."));
  }
  // The counter is stored big-endian, so the bytes 00 00 01 02 give 258 on any host. A file
  // shorter than 28 bytes has already failed at the read above.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

std::expected<std::string, Failure> file_token(const std::filesystem::path& file) {
  const auto counter = read_change_counter(file);
  if (!counter) return std::unexpected(counter.error());
  std::error_code failed;
  const auto size = std::filesystem::file_size(file, failed);
  if (failed) return std::unexpected(failed.message());
  const auto written = std::filesystem::last_write_time(file, failed);
  if (failed) return std::unexpected(failed.message());
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
  // The dashes keep the numbers apart: counter 1 with size 23 and counter 12 with size 3 would
  // otherwise both begin "123".
  return std::to_string(*counter) + "-" + std::to_string(size) + "-" + std::to_string(ticks);
}

// Holds SQLite's shared lock on the file while it lives: no writer can commit
// meanwhile, and no hot journal is left unrolled under the header read.
class ReadLock {
 public:
  explicit ReadLock(const Database& db) : db_(db) {}
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;
  ~ReadLock() {
    // Runs also when the first read failed, since open_ is set right after BEGIN; without it the
    // connection would stay inside the transaction.
    if (open_) (void)db_.execute("COMMIT");
  }

  Done take() {
    // BEGIN fails when the connection is already in a transaction. open_ then stays false, so the
    // destructor does not commit work that belongs to the caller.
    if (auto begun = db_.execute("BEGIN"); !begun) return begun;
    open_ = true;
    // Deferred: the shared lock comes with the first read.
    return db_.execute("SELECT count(*) FROM sqlite_master");
  }

 private:
  const Database& db_;
  bool open_ = false;
};

}  // namespace

std::expected<std::string, Failure> store_version(const Database& db) {
  const char* name = sqlite3_db_filename(db.handle(), "main");
  // SQLite gives a null or empty name for an in-memory or temporary database, which has no file to
  // read.
  if (name == nullptr || *name == '\0') return std::unexpected(Failure("Base de données sans fichier."));
  ReadLock lock(db);
  if (auto taken = lock.take(); !taken) return std::unexpected(taken.error());
  return file_token(path_from_utf8(name));
}

CommandOutcome read_store_version(const RouteContext& context) {
  auto version = store_version(context.db);
  if (!version) return command_failure(version.error());
  return success(json{{"version", *version}});
}

}  // namespace vora::store
