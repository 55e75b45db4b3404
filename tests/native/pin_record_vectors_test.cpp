// PIN records across platforms: the same vectors run on the Linux build
// (OpenSSL) and the Windows build (CNG and CryptoAPI), so that a record made
// on one is admitted on the other.
#include <gtest/gtest.h>

#include <string>

#include "store/pin_crypto.hpp"
#include "store/pin_record.hpp"

namespace vora::store {
namespace {

using pin_crypto::Bytes;

std::string hex_of(const Bytes& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char byte : bytes) {
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
  }
  return out;
}

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

struct DerivationVector {
  std::string password;
  std::string salt;
  std::uint32_t iterations;
  std::string hex;  // the derived key; its length gives the size asked for
};

// Published PBKDF2-HMAC-SHA256 vectors: RFC 7914 section 11 and the SHA-256
// counterparts of RFC 6070's cases.
TEST(PinCryptoVectors, DerivesThePublishedPbkdf2HmacSha256Keys) {
  const DerivationVector vectors[] = {
      {"passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
      {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
      {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
      {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "89b69d0516f829893c696226650a8687"},
  };
  for (const auto& v : vectors) {
    const auto key = pin_crypto::pbkdf2_sha256(v.password, bytes_of(v.salt), v.iterations, v.hex.size() / 2);
    ASSERT_TRUE(key.has_value()) << v.password;
    EXPECT_EQ(hex_of(*key), v.hex) << v.password << " / " << v.salt << " / " << v.iterations;
  }
}

// Records written by the Linux build (OpenSSL) into a store, with the PIN
// they were made for: both builds admit that PIN and nothing else.
TEST(PinCryptoVectors, AdmitsRecordsMadeByTheLinuxBuild) {
  struct MadeRecord {
    std::string pin;
    std::string record;
  };
  const MadeRecord records[] = {
      {"0420", "pbkdf2_sha256$600000$iIcztg8ODgOcTzL4DY0PpA==$o54b6dN/dB5nteaT5pT9VzyABslEunSs2TFkbSFiqqQ="},
      {"\u00E99", "pbkdf2_sha256$600000$BJDguTzqI5w851qUY4znyA==$kQKeuywxi/LrP6Or876uQZWIe70RhZiMqBtC9Ju9Uas="},
  };
  for (const auto& [pin, record] : records) {
    EXPECT_TRUE(check_pin(pin, record)) << pin;
    EXPECT_FALSE(check_pin(pin + " ", record)) << "the typed text is not trimmed";
    EXPECT_FALSE(check_pin("2749", record)) << pin;
  }
}

TEST(PinCryptoVectors, NewRecordsAreCheckedAndCarryAFreshSalt) {
  const auto first = make_pin_record("5831");
  const auto second = make_pin_record("5831");
  ASSERT_TRUE(first.has_value()) << first.error();
  ASSERT_TRUE(second.has_value()) << second.error();
  EXPECT_NE(*first, *second) << "two records of one PIN differ by their salt";
  EXPECT_TRUE(first->starts_with("pbkdf2_sha256$" + std::to_string(pin_record_iterations) + "$")) << *first;
  const std::size_t salt_and_hash = 24 + 1 + 44;  // 16 and 32 bytes in padded base64, with their '$'
  EXPECT_EQ(first->size(), pin_record_scheme.size() + std::to_string(pin_record_iterations).size() + 1 + salt_and_hash)
      << *first;
  EXPECT_TRUE(check_pin("5831", *first));
  EXPECT_FALSE(check_pin("5832", *first));
}

TEST(PinCryptoVectors, Base64IsStandardWithPadding) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},  // RFC 4648 section 10
      {std::string("\xFB\xFF\xBF", 3), "+/+/"},
  };
  for (const auto& [raw, text] : cases) {
    EXPECT_EQ(pin_crypto::to_base64(bytes_of(raw)), text) << text;
    if (text.empty()) continue;
    const auto decoded = pin_crypto::decode_checked_base64(text);
    ASSERT_TRUE(decoded.has_value()) << text;
    EXPECT_EQ(*decoded, bytes_of(raw)) << text;
  }
}

TEST(PinCryptoVectors, ComparesHashesWholly) {
  const Bytes a = bytes_of("0123456789abcdef0123456789abcdef");
  Bytes last_differs = a;
  last_differs.back() ^= 1;
  Bytes first_differs = a;
  first_differs.front() ^= 0x80;
  EXPECT_TRUE(pin_crypto::equal_in_constant_time(a, a));
  EXPECT_FALSE(pin_crypto::equal_in_constant_time(a, last_differs));
  EXPECT_FALSE(pin_crypto::equal_in_constant_time(a, first_differs));
  EXPECT_FALSE(pin_crypto::equal_in_constant_time(a, Bytes(a.begin(), a.end() - 1)));
}

}  // namespace
}  // namespace vora::store
