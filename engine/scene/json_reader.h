// Reads the JSON of scene files, templates and design files in one linear pass (the library's
// SAX interface), refusing nesting deeper than a limit, a key given twice in one object and
// numbers no double can hold, each with the JSON path where it happened. Comments are allowed.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace korvel {

struct JsonReadError {
    std::string path;    // JSON pointer of the value at fault; "" for the document
    std::string reason;  // e.g. "the key \"name\" is given twice"
};

// Throws JsonReadError.
nlohmann::json ReadJson(const std::string& text, int maxDepth);

// True for an integer from lo to hi (unsigned values beyond the signed range included).
bool JsonIntegerIn(const nlohmann::json& j, long long lo, long long hi);

// "/objects/3/name" style pointer text for one key: "~" and "/" escaped as JSON pointers do.
std::string JsonPointerPart(const std::string& key);

}  // namespace korvel
