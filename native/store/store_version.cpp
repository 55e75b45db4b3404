/*
 * Builds the token inside one read transaction: the connection names its own main file, a first
 * query takes the lock, and only then is that file opened again as plain bytes for its counter,
 * size and time. A failure at any step is returned in place of the token, which is therefore never
 * partial. The route handler wraps the token in JSON or passes the failure on.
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

// A file shorter than 28 bytes (offset 24 plus 4) fails here rather than giving a counter of zero.
std::expected<std::uint32_t, Failure> read_change_counter(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 4> bytes{};
  if (!in.seekg(change_counter_offset) || !in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
    return std::unexpected(Failure("En-tête du fichier de données illisible."));
  }
  // SQLite stores the counter big-endian whatever the machine: bytes 00 00 01 02 give 258.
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
  // The file clock's epoch is the library's own choice, so this number serves for comparison only.
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
  return std::to_string(*counter) + "-" + std::to_string(size) + "-" + std::to_string(ticks);
}

}  // namespace

std::expected<std::string, Failure> store_version(const Database& db) {
  const char* name = sqlite3_db_filename(db.handle(), "main");
  if (name == nullptr || *name == '\0') return std::unexpected(Failure("Base de données sans fichier."));
  // The header is read under SQLite's shared lock, taken by a first read: no
  // writer can commit meanwhile, and no hot journal is left unrolled under it.
  return in_read_transaction(db, [&]() -> std::expected<std::string, Failure> {
    if (auto locked = db.execute("SELECT count(*) FROM sqlite_master"); !locked) return std::unexpected(locked.error());
    return file_token(path_from_utf8(name));
  });
}

CommandOutcome read_store_version(const RouteContext& context) {
  auto version = store_version(context.db);
  if (!version) return command_failure(version.error());
  return success(json{{"version", *version}});
}

}  // namespace vora::store
