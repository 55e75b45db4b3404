/*
 * Turns a PIN into a text record and checks a typed PIN against one. A record is the scheme
 * prefix, the iteration count, the salt and the hash, the last three separated by $ and the last
 * two in base64. make_pin_record draws a new salt for each record, so the same PIN gives different
 * texts. check_pin parses the record, repeats the derivation with the stored salt and count, and
 * compares the hashes; a record that does not parse matches no PIN.
 */
#include "store/pin_record.hpp"

#include <charconv>
#include <optional>

#include "store/pin_crypto.hpp"

namespace vora::store {

namespace {

constexpr std::size_t salt_size = 16;
constexpr std::size_t hash_size = 32;
// Records with a lower cost than this are treated as damaged.
constexpr std::uint32_t minimum_iterations = 1000;
// Bounds the work that a count read from a record can demand of check_pin.
constexpr std::uint32_t maximum_iterations = 10'000'000;

using Bytes = pin_crypto::Bytes;

std::optional<Bytes> from_base64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  if (text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
      std::string_view::npos)
    return std::nullopt;
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  // Padding may stand only at the end, as decode_checked_base64 expects: "AB=C" passes the
  // alphabet and length tests but is refused here.
  if (text.substr(0, text.size() - padding).find('=') != std::string_view::npos) return std::nullopt;
  return pin_crypto::decode_checked_base64(text);
}

std::optional<Bytes> derive(std::string_view pin, const Bytes& salt, std::uint32_t iterations) {
  return pin_crypto::pbkdf2_sha256(pin, salt, iterations, hash_size);
}

struct ParsedRecord {
  std::uint32_t iterations;
  Bytes salt;
  Bytes hash;
};

std::optional<ParsedRecord> parse_record(std::string_view record) {
  if (!record.starts_with(pin_record_scheme)) return std::nullopt;
  record.remove_prefix(pin_record_scheme.size());
  const std::size_t first = record.find('$');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = record.find('$', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view count = record.substr(0, first);
  std::uint32_t iterations = 0;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), iterations);
  // from_chars stops at the first character that is not a digit, so "5000x" would read as 5000
  // without the test on end.
  if (error != std::errc() || end != count.data() + count.size()) return std::nullopt;
  if (iterations < minimum_iterations || iterations > maximum_iterations) return std::nullopt;
  auto salt = from_base64(record.substr(first + 1, second - first - 1));
  auto hash = from_base64(record.substr(second + 1));
  // The salt may have any length but zero; the hash must be 32 bytes, the size derive produces.
  if (!salt || salt->empty() || !hash || hash->size() != hash_size) return std::nullopt;
  return ParsedRecord{iterations, std::move(*salt), std::move(*hash)};
}

}  // namespace

bool is_pin_setting(std::string_view key) { return key == master_password_key || key == edit_password_key; }

bool is_pin_record(std::string_view text) { return text.starts_with(pin_record_scheme); }

std::expected<std::string, std::string> make_pin_record(std::string_view pin) {
  const auto salt = pin_crypto::random_bytes(salt_size);
  if (!salt) return std::unexpected("génération du sel impossible");
  const auto hash = derive(pin, *salt, pin_record_iterations);
  if (!hash) return std::unexpected("calcul de l’empreinte impossible");
  return std::string(pin_record_scheme) + std::to_string(pin_record_iterations) + "$" +
         pin_crypto::to_base64(*salt) + "$" + pin_crypto::to_base64(*hash);
}

bool check_pin(std::string_view typed, std::string_view record) {
  const auto parsed = parse_record(record);
  if (!parsed) return false;
  // The record's own count is used, so a record stays valid when pin_record_iterations changes.
  const auto hash = derive(typed, parsed->salt, parsed->iterations);
  return hash && pin_crypto::equal_in_constant_time(*hash, parsed->hash);
}

}  // namespace vora::store
