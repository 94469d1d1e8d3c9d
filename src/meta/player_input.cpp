/*
 * Cleans and checks typed text byte by byte. cutToBytes and phoneCharacters shorten or filter
 * without rejecting, while the two isValid functions only answer yes or no and change nothing.
 * Limits count bytes, so a three-byte character uses three of them.
 */
#include "meta/player_input.h"

namespace player_input {

namespace {
// Length of the UTF-8 sequence a lead byte starts (0 for a byte that cannot start one).
size_t sequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    // 0x80 to 0xBF only continue a character, and 0xC0 and 0xC1 could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

std::string cutToBytes(const std::string& text, size_t maxBytes) {
    size_t end = 0;
    while (end < text.size()) {
        size_t n = sequenceLength(static_cast<unsigned char>(text[end]));
        if (n == 0) n = 1;  // a broken byte counts alone
        // With a limit of 4 and two three-byte characters, the first ends at 3 and the second
        // would reach 6, so 3 bytes remain.
        if (end + n > maxBytes) break;
        end += n;
    }
    return text.substr(0, end);
}

std::string phoneCharacters(const std::string& text) {
    std::string out;
    // "+12+3" becomes "+123".
    for (char c : text)
        if (isDigit(c) || (c == '+' && out.empty())) out += c;
    return out;
}

bool isValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxBytes) return false;
    bool visible = false;
    for (size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        const size_t n = sequenceLength(c);
        // Also refuses a character cut off by the end, which keeps the loop below inside the
        // string.
        if (n == 0 || i + n > name.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
        if (n == 1) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(static_cast<char>(c)) ||
                               c == ' ' || c == '_' || c == '-' || c == '.';
            if (!plain) return false;
            if (c != ' ') visible = true;
        } else {
            visible = true;
        }
        i += n;
    }
    return visible;
}

bool isValidPhone(const std::string& phone) {
    if (phone.empty() || phone.size() > kMaxBytes) return false;
    size_t digits = 0;
    for (size_t i = 0; i < phone.size(); ++i) {
        if (phone[i] == '+' && i == 0) continue;
        if (!isDigit(phone[i])) return false;
        ++digits;
    }
    return digits >= kMinPhoneDigits;
}

} // namespace player_input
