#pragma once
// Checks of what the player types into the account form before it goes to the player service:
// a name and a phone number, both short and of plain characters.
#include <string>

namespace player_input {

// Most bytes a field holds.
inline constexpr size_t kMaxBytes = 15;
// Fewest digits a phone number has.
inline constexpr size_t kMinPhoneDigits = 5;

// The longest start of `text` of at most `maxBytes` bytes that does not cut a UTF-8 character.
std::string cutToBytes(const std::string& text, size_t maxBytes);
// What a phone field keeps of typed text: digits, and a '+' only in front.
std::string phoneCharacters(const std::string& text);
// A name the service may take: 1..15 bytes of valid UTF-8, no control characters, not only spaces,
// and of ASCII only letters, digits, space, '_', '-' and '.' (letters of other scripts are welcome).
bool isValidName(const std::string& name);
// A phone number the service may take: an optional leading '+' and 5..15 digits, 15 bytes at most.
bool isValidPhone(const std::string& phone);

} // namespace player_input
