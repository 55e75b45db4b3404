#include "store/pin_record.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace vora::store {

namespace {

constexpr std::size_t salt_size = 16;
constexpr std::size_t hash_size = 32;
// Records with a lower cost than this are treated as damaged.
constexpr std::uint32_t minimum_iterations = 1000;
constexpr std::uint32_t maximum_iterations = 10'000'000;

using Bytes = std::vector<unsigned char>;

std::string to_base64(const Bytes& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::optional<Bytes> from_base64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  if (text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
      std::string_view::npos)
    return std::nullopt;
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  if (text.substr(0, text.size() - padding).find('=') != std::string_view::npos) return std::nullopt;
  Bytes out(text.size() / 4 * 3);
  const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(written) - padding);
  return out;
}

std::optional<Bytes> derive(std::string_view pin, const Bytes& salt, std::uint32_t iterations) {
  Bytes hash(hash_size);
  if (PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()), salt.data(), static_cast<int>(salt.size()),
                        static_cast<int>(iterations), EVP_sha256(), static_cast<int>(hash.size()),
                        hash.data()) != 1)
    return std::nullopt;
  return hash;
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
  if (error != std::errc() || end != count.data() + count.size()) return std::nullopt;
  if (iterations < minimum_iterations || iterations > maximum_iterations) return std::nullopt;
  auto salt = from_base64(record.substr(first + 1, second - first - 1));
  auto hash = from_base64(record.substr(second + 1));
  if (!salt || salt->empty() || !hash || hash->size() != hash_size) return std::nullopt;
  return ParsedRecord{iterations, std::move(*salt), std::move(*hash)};
}

}  // namespace

bool is_pin_setting(std::string_view key) { return key == master_password_key || key == edit_password_key; }

bool is_pin_record(std::string_view text) { return text.starts_with(pin_record_scheme); }

std::expected<std::string, std::string> make_pin_record(std::string_view pin) {
  Bytes salt(salt_size);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    return std::unexpected("génération du sel impossible");
  const auto hash = derive(pin, salt, pin_record_iterations);
  if (!hash) return std::unexpected("calcul de l’empreinte impossible");
  return std::string(pin_record_scheme) + std::to_string(pin_record_iterations) + "$" + to_base64(salt) + "$" +
         to_base64(*hash);
}

bool check_pin(std::string_view typed, std::string_view record) {
  const auto parsed = parse_record(record);
  if (!parsed) return false;
  const auto hash = derive(typed, parsed->salt, parsed->iterations);
  return hash && CRYPTO_memcmp(hash->data(), parsed->hash.data(), hash_size) == 0;
}

}  // namespace vora::store
