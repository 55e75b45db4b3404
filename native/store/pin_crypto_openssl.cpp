// PIN record cryptography through OpenSSL's libcrypto.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "store/pin_crypto.hpp"

namespace vora::store::pin_crypto {

std::optional<Bytes> pbkdf2_sha256(std::string_view pin, const Bytes& salt, std::uint32_t iterations,
                                   std::size_t size) {
  Bytes hash(size);
  // OpenSSL takes the lengths and the iteration count as int; the maximum that parse_record
  // accepts, 10,000,000, fits. Success is exactly 1.
  if (PKCS5_PBKDF2_HMAC(pin.data(), static_cast<int>(pin.size()), salt.data(), static_cast<int>(salt.size()),
                        static_cast<int>(iterations), EVP_sha256(), static_cast<int>(hash.size()),
                        hash.data()) != 1)
    return std::nullopt;
  return hash;
}

std::optional<Bytes> random_bytes(std::size_t size) {
  Bytes bytes(size);
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
  return bytes;
}

std::string to_base64(const Bytes& bytes) {
  // Four characters for each started group of three bytes: 16 bytes give 4 * 6 = 24.
  // EVP_EncodeBlock also writes a terminating zero, which falls on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::optional<Bytes> decode_checked_base64(std::string_view text) {
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  Bytes out(text.size() / 4 * 3);
  const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: 24 characters ending in "==" report 18, and
  // taking off 2 leaves the real 16.
  out.resize(static_cast<std::size_t>(written) - padding);
  return out;
}

bool equal_in_constant_time(const Bytes& a, const Bytes& b) {
  // The sizes must match before CRYPTO_memcmp, which reads the same number of bytes from both.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace vora::store::pin_crypto
