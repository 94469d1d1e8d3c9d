#pragma once
// Reading the game's JSON content files: loading a document through the engine's file layer
// with the game's two error lines, and typed reads that never fail. A key that is absent
// reads as 0, 0.0 or the empty string; a value of the wrong type is logged and read the same way.
#include <json/json.h>

#include <string>

namespace config_json {

// Reads `file` in text mode and parses it (comments allowed) into `out`. Logs
// "config file read error: %ld,[%s]" when no data comes back and "config file analyse error:%s"
// when the text is not JSON; returns 0 on success and -1 on either failure (`out` untouched).
int loadDocument(const char* file, Json::Value& out);

// The member `key` of an object; the null value when `obj` is not an object or lacks it.
const Json::Value& member(const Json::Value& obj, const char* key);
// Element `i` of an array; the null value when `arr` is not an array or `i` is out of range.
const Json::Value& element(const Json::Value& arr, int i);
// True when `obj` is an object that has the member `key` (even a null one).
bool has(const Json::Value& obj, const char* key);
// True when `obj[key]` is an array holding an element at index `i`.
bool hasItem(const Json::Value& obj, const char* key, int i);
// Number of elements of the array `obj[key]`; 0 when it is absent or not an array.
int itemCount(const Json::Value& obj, const char* key);

// A value as an int (numbers truncate towards zero); `fallback` for null or the wrong type.
int toInt(const Json::Value& v, const char* what, int fallback = 0);
// A value as a float; `fallback` for null or the wrong type.
float toFloat(const Json::Value& v, const char* what, float fallback = 0.0f);
// A value as a string; empty for null or the wrong type.
std::string toString(const Json::Value& v, const char* what);

// obj[key] as an int, float or string (the names are used in the wrong-type log line).
int readInt(const Json::Value& obj, const char* key);
float readFloat(const Json::Value& obj, const char* key);
std::string readString(const Json::Value& obj, const char* key);
// Element `i` of the array obj[key] as an int or string.
int intItem(const Json::Value& obj, const char* key, int i);
std::string stringItem(const Json::Value& obj, const char* key, int i);

// A number read from content that must lie in [lo, hi] for its use: a value outside it, not a
// number, or absent is replaced by `fallback` with a log line naming `what`.
int intIn(const Json::Value& v, const char* what, int lo, int hi, int fallback);
float floatIn(const Json::Value& v, const char* what, float lo, float hi, float fallback);
// obj[key] and element i of obj[key] checked the same way.
int readIntIn(const Json::Value& obj, const char* key, int lo, int hi, int fallback);
float readFloatIn(const Json::Value& obj, const char* key, float lo, float hi, float fallback);
int intItemIn(const Json::Value& obj, const char* key, int i, int lo, int hi, int fallback);
// The same for a key a document may leave out: an absent key reads as 0 without a log line.
int readIntIfPresent(const Json::Value& obj, const char* key, int lo, int hi, int fallback);
float readFloatIfPresent(const Json::Value& obj, const char* key, float lo, float hi, float fallback);

} // namespace config_json
