#pragma once
// The cryptography under PIN records, from the platform's own library:
// OpenSSL on Linux (pin_crypto_openssl.cpp), Windows CNG and CryptoAPI on
// Windows (pin_crypto_windows.cpp). Both give the same bytes for the same
// inputs, so that a record made on one platform is admitted on the other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vora::store::pin_crypto {

using Bytes = std::vector<unsigned char>;

// PBKDF2-HMAC-SHA256 of the PIN's bytes; nullopt when the library fails.
std::optional<Bytes> pbkdf2_sha256(std::string_view pin, const Bytes& salt, std::uint32_t iterations,
                                   std::size_t size);

// `size` bytes from the system's cryptographic random source.
std::optional<Bytes> random_bytes(std::size_t size);

// Standard base64 with padding, on one line.
std::string to_base64(const Bytes& bytes);

// The bytes of base64 text already checked to be well formed (alphabet,
// length a multiple of four, padding only at the end); nullopt if undecodable.
std::optional<Bytes> decode_checked_base64(std::string_view text);

// Equality of two hashes of the same size, in a time that does not depend on
// where they differ.
bool equal_in_constant_time(const Bytes& a, const Bytes& b);

}  // namespace vora::store::pin_crypto
