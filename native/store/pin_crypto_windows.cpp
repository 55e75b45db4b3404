// PIN record cryptography through Windows: CNG (bcrypt) for PBKDF2 and the
// random salt, CryptoAPI (crypt32) for base64.
#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <wincrypt.h>

#include "store/pin_crypto.hpp"

namespace vora::store::pin_crypto {

namespace {

// An HMAC-SHA256 algorithm provider, opened once; CNG providers may be shared
// between threads. Null when CNG cannot open it.
BCRYPT_ALG_HANDLE hmac_sha256_provider() {
  static const BCRYPT_ALG_HANDLE provider = [] {
    BCRYPT_ALG_HANDLE opened = nullptr;
    const NTSTATUS status =
        BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    return BCRYPT_SUCCESS(status) ? opened : nullptr;
  }();
  return provider;
}

}  // namespace

std::optional<Bytes> pbkdf2_sha256(std::string_view pin, const Bytes& salt, std::uint32_t iterations,
                                   std::size_t size) {
  const BCRYPT_ALG_HANDLE provider = hmac_sha256_provider();
  if (provider == nullptr) return std::nullopt;
  Bytes hash(size);
  // CNG takes non-const pointers for inputs it only reads.
  auto* password = reinterpret_cast<PUCHAR>(const_cast<char*>(pin.data()));
  auto* salt_bytes = const_cast<PUCHAR>(salt.data());
  const NTSTATUS status =
      BCryptDeriveKeyPBKDF2(provider, password, static_cast<ULONG>(pin.size()), salt_bytes,
                            static_cast<ULONG>(salt.size()), iterations, hash.data(), static_cast<ULONG>(size), 0);
  if (!BCRYPT_SUCCESS(status)) return std::nullopt;
  return hash;
}

std::optional<Bytes> random_bytes(std::size_t size) {
  Bytes bytes(size);
  const NTSTATUS status =
      BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (!BCRYPT_SUCCESS(status)) return std::nullopt;
  return bytes;
}

std::string to_base64(const Bytes& bytes) {
  if (bytes.empty()) return {};
  constexpr DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  DWORD length = 0;
  if (!CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), flags, nullptr, &length)) return {};
  std::string out(length, '\0');
  if (!CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), flags, out.data(), &length)) return {};
  out.resize(length);  // the written length leaves out the terminating zero
  return out;
}

std::optional<Bytes> decode_checked_base64(std::string_view text) {
  DWORD length = 0;
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, nullptr, &length,
                            nullptr, nullptr))
    return std::nullopt;
  Bytes out(length);
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, out.data(), &length,
                            nullptr, nullptr))
    return std::nullopt;
  out.resize(length);
  return out;
}

bool equal_in_constant_time(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size()) return false;
  // Every byte is compared; the volatile result keeps the loop from ending early.
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace vora::store::pin_crypto
