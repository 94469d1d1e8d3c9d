#include "engine/json_text.h"

#include <memory>

namespace engine {

bool parseJson(const std::string& text, Json::Value& out, std::string& error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = kJsonMaxDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool ok = false;
    // The parser reports syntax errors through `errors` but throws when nesting runs past its
    // stack limit; a document that deep is as broken as a syntax error.
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const Json::Exception& e) {
        errors = std::string("nested deeper than ") + std::to_string(kJsonMaxDepth) + " levels (" + e.what() + ")";
        ok = false;
    }
    if (!ok) {
        // One line: the parser's message spans several.
        error.clear();
        for (char c : errors) error += (c == '\n') ? ' ' : c;
        while (!error.empty() && error.back() == ' ') error.pop_back();
        return false;
    }
    out = std::move(root);
    error.clear();
    return true;
}

} // namespace engine
