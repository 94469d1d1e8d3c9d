// Property-list reader on pugixml: <plist><dict> with <key> elements each followed by its value element.
#include "engine/plist.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr int kMaxDepth = 64;  // deeper nesting is refused rather than recursed into

// Fills out from one element and calls itself for the children of arrays and dicts. The first
// failure sets error and unwinds every level with false, so out may then be partly filled.
bool readValue(const pugi::xml_node& node, PlistValue& out, std::string& error, int depth) {
    if (depth > kMaxDepth) {
        error = "nesting too deep";
        return false;
    }
    const char* name = node.name();
    if (!std::strcmp(name, "string")) {
        out.type = PlistValue::Type::String;
        out.string = node.text().as_string();
    } else if (!std::strcmp(name, "real") || !std::strcmp(name, "integer")) {
        out.type = !std::strcmp(name, "real") ? PlistValue::Type::Real : PlistValue::Type::Integer;
        const char* t = node.text().as_string();
        char* end = nullptr;
        // strtod leaves end at the first character it could not use. Trailing blanks are stepped
        // over, so "12 " gives 12, while "12px" stops at the p and is refused; empty text is
        // caught by the test on *t.
        out.number = std::strtod(t, &end);
        while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
        if (!*t || !end || *end) {
            error = std::string("<") + name + "> is not a number: \"" + t + "\"";
            return false;
        }
    } else if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
        out.type = PlistValue::Type::Bool;
        // Kept as 1 or 0 in number, so numberAt can return a Bool like the numeric types.
        out.number = name[0] == 't' ? 1 : 0;
    } else if (!std::strcmp(name, "array")) {
        out.type = PlistValue::Type::Array;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            out.array.emplace_back();
            // The child is filled in place. Deeper calls grow only the child's own containers, so
            // the reference from back() stays valid.
            if (!readValue(c, out.array.back(), error, depth + 1)) return false;
        }
    } else if (!std::strcmp(name, "dict")) {
        out.type = PlistValue::Type::Dict;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (std::strcmp(c.name(), "key") != 0) {
                error = std::string("<") + c.name() + "> in a dict where a <key> belongs";
                return false;
            }
            std::string key = c.text().as_string();
            pugi::xml_node v = c.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            // Two keys in a row mean the first has no value: <key>a</key><key>b</key> fails on
            // "a".
            if (!v || !std::strcmp(v.name(), "key")) {
                error = "key \"" + key + "\" has no value";
                return false;
            }
            if (!readValue(v, out.dict[key], error, depth + 1)) return false;
            // Moves on to the value just read, so the loop's own step lands on the next key.
            c = v;
        }
    } else if (!std::strcmp(name, "data") || !std::strcmp(name, "date")) {
        out.type = PlistValue::Type::String;  // kept as text; the engine reads neither
        out.string = node.text().as_string();
    } else {
        error = std::string("unknown plist element <") + name + ">";
        return false;
    }
    return true;
}

} // namespace

// The pointer leads into this dict, so it is good only while that entry exists.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type != Type::Dict) return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

double PlistValue::numberAt(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    if (!v) return fallback;
    if (v->type == Type::Real || v->type == Type::Integer || v->type == Type::Bool) return v->number;
    if (v->type == Type::String) {
        char* end = nullptr;
        double d = std::strtod(v->string.c_str(), &end);
        // The whole string must be a number: "1.5" gives 1.5, but "1.5x" and an empty string give
        // the fallback.
        if (!v->string.empty() && end && !*end) return d;
    }
    return fallback;
}

std::string PlistValue::stringAt(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    return v && v->type == Type::String ? v->string : fallback;
}

bool parsePlist(const std::string& text, PlistValue& out, std::string& error) {
    // Clears what an earlier parse left in out, before anything can fail.
    out = PlistValue();
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (!r) {
        error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return false;
    }
    pugi::xml_node root = doc.child("plist");
    // A bare <dict> at the top is accepted only when there is no <plist> element.
    pugi::xml_node dict = root ? root.child("dict") : doc.child("dict");
    if (!dict) {
        error = "no <plist><dict> root";
        return false;
    }
    return readValue(dict, out, error, 0);
}

} // namespace engine
