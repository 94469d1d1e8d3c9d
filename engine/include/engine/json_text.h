#pragma once
// Parsing JSON text for every reader of the engine and the game: syntax errors and documents
// nested too deep for the parser come back as one error line instead of an exception.
#include <json/json.h>

#include <string>

namespace engine {

// Deepest nesting of arrays and objects a document may have; deeper ones are refused.
inline constexpr int kJsonMaxDepth = 500;

// Parses `text` (comments and trailing commas allowed) into `out`. False with `error` set to
// the parser's message, on one line, when the text is not JSON or nests deeper than kJsonMaxDepth.
bool parseJson(const std::string& text, Json::Value& out, std::string& error);

} // namespace engine
