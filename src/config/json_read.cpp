/*
 * Loads JSON documents and turns their values into ints, floats and strings, replacing unusable
 * ones with a default instead of failing. Lookups go through member and element, which answer a
 * shared null value when nothing is there, so they can be chained without checks between them. The
 * converters then treat that null as absent. There are two families: the plain reads accept any
 * value of a fitting type and stay silent about absent ones, while the range-checked reads also
 * enforce limits and log whatever they replace.
 */
#include "config/json_read.h"

#include "engine/json_text.h"
#include "engine/file_utils.h"
#include "engine/log.h"

#include <climits>
#include <cmath>
#include <memory>

namespace config_json {
namespace {
const Json::Value& nullValue() {
    // One static null outlives every call, so the lookups can return it by reference.
    static const Json::Value v;
    return v;
}
void wrongType(const char* what, const char* wanted) {
    engine::log("config value %s is not %s; using the default", what ? what : "?", wanted);
}
} // namespace

int loadDocument(const char* file, Json::Value& out) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
    if (text.empty()) {
        // No data: the byte count is 0 and the file name stands in for the missing text.
        engine::log("config file read error: %ld,[%s]", 0L, file);
        return -1;
    }
    // Parsing fills a local value first, which is how a failed parse leaves the caller's document
    // as it was.
    Json::Value root;
    std::string errors;
    if (!engine::parseJson(text, root, errors)) {
        engine::log("config file analyse error:%s", errors.c_str());
        return -1;
    }
    // This still counts as success: member then finds nothing, and the reads fall back to their
    // defaults.
    if (!root.isObject()) engine::log("config file %s: the top level is not an object; its keys read as absent", file);
    out = std::move(root);
    return 0;
}

const Json::Value& member(const Json::Value& obj, const char* key) {
    // JsonCpp's find raises an error on values such as arrays or numbers, so the type is tested
    // first.
    if (!obj.isObject()) return nullValue();
    const Json::Value* v = obj.find(key, key + std::char_traits<char>::length(key));
    return v ? *v : nullValue();
}

const Json::Value& element(const Json::Value& arr, int i) {
    if (!arr.isArray() || i < 0 || static_cast<Json::ArrayIndex>(i) >= arr.size()) return nullValue();
    return arr[static_cast<Json::ArrayIndex>(i)];
}

bool has(const Json::Value& obj, const char* key) {
    return obj.isObject() && obj.find(key, key + std::char_traits<char>::length(key)) != nullptr;
}

bool hasItem(const Json::Value& obj, const char* key, int i) {
    const Json::Value& arr = member(obj, key);
    return arr.isArray() && i >= 0 && static_cast<Json::ArrayIndex>(i) < arr.size();
}

int itemCount(const Json::Value& obj, const char* key) {
    const Json::Value& arr = member(obj, key);
    // Absent and null both count as empty without a log line; only a wrong type is reported.
    if (arr.isNull()) return 0;
    if (!arr.isArray()) {
        wrongType(key, "an array");
        return 0;
    }
    return static_cast<int>(arr.size());
}

int toInt(const Json::Value& v, const char* what, int fallback) {
    if (v.isNull()) return fallback;
    // Booleans pass as 0 or 1, and so does a whole number written as 3.0.
    if (v.isInt() || v.isBool()) return v.asInt();
    if (v.isDouble()) {
        double d = v.asDouble();
        // The range is tested before the cast, because converting a double that does not fit an
        // int is undefined. So 2.9 gives 2 and -2.9 gives -2, while 3000000000 is logged and gives
        // the fallback.
        if (d >= static_cast<double>(INT_MIN) && d <= static_cast<double>(INT_MAX)) return static_cast<int>(d);
    }
    wrongType(what, "an int");
    return fallback;
}

float toFloat(const Json::Value& v, const char* what, float fallback) {
    if (v.isNull()) return fallback;
    if (v.isNumeric() || v.isBool()) return v.asFloat();
    wrongType(what, "a number");
    return fallback;
}

std::string toString(const Json::Value& v, const char* what) {
    if (v.isNull()) return {};
    if (v.isString()) return v.asString();
    wrongType(what, "a string");
    return {};
}

namespace {
void outOfRange(const char* what, const Json::Value& v, double lo, double hi, double fallback) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    std::string text = v.isNull() ? std::string("missing") : Json::writeString(w, v);
    // A whole array or object may stand where a number belongs, so its text is cut to keep the log
    // line short.
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    engine::log("config value %s = %s is outside %g..%g; using %g", what ? what : "?", text.c_str(), lo, hi, fallback);
}
} // namespace

int intIn(const Json::Value& v, const char* what, int lo, int hi, int fallback) {
    // Unlike toInt, this refuses booleans. Null is not numeric either, so an absent value is
    // logged as missing.
    if (v.isNumeric() && !v.isBool()) {
        const double d = v.asDouble();
        // The limits apply before truncation: with 0..10, 9.7 gives 9, but 10.5 and -0.5 give the
        // fallback.
        if (d >= lo && d <= hi) return static_cast<int>(d);
    }
    outOfRange(what, v, lo, hi, fallback);
    return fallback;
}

float floatIn(const Json::Value& v, const char* what, float lo, float hi, float fallback) {
    if (v.isNumeric() && !v.isBool()) {
        const double d = v.asDouble();
        if (std::isfinite(d) && d >= lo && d <= hi) return static_cast<float>(d);
    }
    outOfRange(what, v, lo, hi, fallback);
    return fallback;
}

int readIntIn(const Json::Value& obj, const char* key, int lo, int hi, int fallback) {
    return intIn(member(obj, key), key, lo, hi, fallback);
}
float readFloatIn(const Json::Value& obj, const char* key, float lo, float hi, float fallback) {
    return floatIn(member(obj, key), key, lo, hi, fallback);
}
int intItemIn(const Json::Value& obj, const char* key, int i, int lo, int hi, int fallback) {
    // An index past the end yields null from element, so it is logged and replaced like a missing
    // key.
    return intIn(element(member(obj, key), i), key, lo, hi, fallback);
}

int readInt(const Json::Value& obj, const char* key) { return toInt(member(obj, key), key); }
float readFloat(const Json::Value& obj, const char* key) { return toFloat(member(obj, key), key); }
std::string readString(const Json::Value& obj, const char* key) { return toString(member(obj, key), key); }
int intItem(const Json::Value& obj, const char* key, int i) { return toInt(element(member(obj, key), i), key); }
std::string stringItem(const Json::Value& obj, const char* key, int i) {
    return toString(element(member(obj, key), i), key);
}

int readIntIfPresent(const Json::Value& obj, const char* key, int lo, int hi, int fallback) {
    // An absent key gives 0 even when 0 lies outside lo..hi or the fallback differs. A key present
    // with null counts as present, so it is logged and gives the fallback.
    return has(obj, key) ? readIntIn(obj, key, lo, hi, fallback) : 0;
}

float readFloatIfPresent(const Json::Value& obj, const char* key, float lo, float hi, float fallback) {
    return has(obj, key) ? readFloatIn(obj, key, lo, hi, fallback) : 0.0f;
}

} // namespace config_json
