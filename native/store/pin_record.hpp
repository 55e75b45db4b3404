#pragma once
// PIN records: the only form in which a PIN setting is ever stored.
//
// Layout: "pbkdf2_sha256$<iterations>$<salt, base64>$<hash, base64>", with
// PBKDF2-HMAC-SHA256, a random 16-byte salt and a 32-byte hash. Standard
// base64 (with padding) so that the page's WebCrypto check reads it directly.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace vora::store {

inline constexpr std::string_view pin_record_scheme = "pbkdf2_sha256$";
// The cost of new records. The fuzz build lowers it to the least that a check
// accepts (1000), so that the fuzzer spends its time on the request cycle
// rather than on key derivation; records of any cost in range check alike.
#ifndef VORA_PIN_RECORD_ITERATIONS
#define VORA_PIN_RECORD_ITERATIONS 600000
#endif
inline constexpr std::uint32_t pin_record_iterations = VORA_PIN_RECORD_ITERATIONS;

// The two settings whose values are PIN records.
inline constexpr std::string_view master_password_key = "master_password";
inline constexpr std::string_view edit_password_key = "rental_edit_password";
bool is_pin_setting(std::string_view key);

// True when the text has the record scheme (a plain PIN never has it).
bool is_pin_record(std::string_view text);

// A new record of the PIN with a fresh random salt, or the failure's text.
std::expected<std::string, std::string> make_pin_record(std::string_view pin);

// True when the record is well formed and the typed text, untrimmed, hashes to
// it under its salt. An empty, plain or damaged record admits nobody.
bool check_pin(std::string_view typed, std::string_view record);

}  // namespace vora::store
