#pragma once
// Apple-style XML property lists (the format of particle emitter files): a value tree.
#include <map>
#include <string>
#include <vector>

namespace engine {

// One plist value: a string, number, boolean, array or dictionary.
struct PlistValue {
    enum class Type { Null, String, Real, Integer, Bool, Array, Dict };
    Type type = Type::Null;
    std::string string;                     // strings (and data/date elements as text)
    double number = 0;                      // reals, integers, and booleans as 0/1
    std::vector<PlistValue> array;          // array elements in order
    std::map<std::string, PlistValue> dict;  // dictionary entries by key

    // The entry of a dictionary, or null (also for non-dictionaries).
    const PlistValue* find(const std::string& key) const;
    // A number entry (a numeric string counts too), or `fallback` when absent or not a number.
    double numberAt(const std::string& key, double fallback) const;
    // A string entry, or `fallback` when absent or not a string.
    std::string stringAt(const std::string& key, const std::string& fallback = "") const;
};

// Parses plist XML text whose root value is a dictionary. False, with the reason (and byte offset for
// broken XML) in `error`, otherwise.
bool parsePlist(const std::string& text, PlistValue& out, std::string& error);

} // namespace engine
