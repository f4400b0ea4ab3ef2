/*
 * Parses JSON text into a document while checking it in the same pass. ReadJson drives a
 * CheckedBuilder, which keeps a stack of the open lists and objects, tests parser events against
 * it and forwards them to the library's DOM builder. The same stack supplies the JSON pointer for
 * errors raised on the way. The remaining functions test integer ranges and escape pointer parts.
 */
#include "engine/scene/json_reader.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace korvel {

namespace {

using nlohmann::json;

// Strips the library's "[json.exception.parse_error.101] " prefix from a message.
std::string Plain(const std::string& what) {
    if (!what.empty() && what[0] == '[') {
        auto end = what.find("] ");
        if (end != std::string::npos) return what.substr(end + 2);
    }
    return what;
}

// Builds the document with the library's own DOM builder and adds the checks around it.
class CheckedBuilder {
  public:
    // The true lets the DOM builder throw its own errors, which ReadJson converts to
    // JsonReadError.
    CheckedBuilder(json& root, int maxDepth) : dom_(root, true), maxDepth_(maxDepth) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const std::string& s) {
        return Value() && dom_.number_float(v, s);
    }
    bool string(std::string& v) { return Value() && dom_.string(v); }
    bool binary(json::binary_t& v) { return Value() && dom_.binary(v); }

    bool start_object(std::size_t n) {
        // Value must run before Open: the new container is an element of the enclosing list, and
        // after Open the innermost frame would be the container itself.
        Value();
        Open(false);
        return dom_.start_object(n);
    }
    bool key(std::string& k) {
        Frame& f = frames_.back();
        if (!f.Insert(k)) throw JsonReadError{Path(), "the key \"" + k + "\" is given twice"};
        f.key = k;
        f.hasKey = true;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        Value();
        Open(true);
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string& token, const Exception& e) {
        // The number never arrived as a value, so the list's index still names the element before
        // it. In [1, 1e999] the index is 0, and looking one ahead gives "/1". Inside an object the
        // key is already right and the offset has no effect.
        if (e.id == 406)  // a number that does not fit a double; in a list, the next element
            throw JsonReadError{Path(1), "the number " + token + " is too large"};
        throw JsonReadError{Path(), "not valid JSON: " + Plain(e.what())};
    }

  private:
    struct Frame {
        bool isArray = false;
        long long index = -1;
        bool hasKey = false;
        std::string key;
        // Keys seen so far; a set only once an object has many, so small objects stay cheap.
        std::vector<std::string> few;
        std::unique_ptr<std::unordered_set<std::string>> many;

        bool Insert(const std::string& k) {
            // Up to 16 keys are compared one by one. The seventeenth copies them all into the set,
            // which alone is used from then on.
            if (many) return many->insert(k).second;
            for (const std::string& s : few)
                if (s == k) return false;
            few.push_back(k);
            if (few.size() > 16)
                many = std::make_unique<std::unordered_set<std::string>>(few.begin(), few.end());
            return true;
        }
    };

    // A new value begins: in a list it is the next element.
    bool Value() {
        // Object members are located by key, so only lists count. The result is always true so
        // that callers can chain it with &&.
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
        return true;
    }
    void Open(bool isArray) {
        // The check comes before the push, so maxDepth containers may be open at once. With a
        // limit of 2, the text [[[ fails at the third bracket with the path "/0/0".
        if (static_cast<int>(frames_.size()) >= maxDepth_)
            throw JsonReadError{Path(),
                                "nesting is deeper than the limit of " + std::to_string(maxDepth_)};
        frames_.emplace_back();
        frames_.back().isArray = isArray;
    }
    // `ahead`: how many elements past the last one begun the innermost list is.
    std::string Path(long long ahead = 0) const {
        std::string p;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const long long index = f.index + (i + 1 == frames_.size() ? ahead : 0);
            // A list with no element begun, or an object with no key read, adds nothing, so the
            // path then ends at the container.
            if (f.isArray && index >= 0)
                p += "/" + std::to_string(index);
            else if (!f.isArray && f.hasKey)
                p += "/" + JsonPointerPart(f.key);
        }
        return p;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int maxDepth_;
    std::vector<Frame> frames_;
};

}  // namespace

bool JsonIntegerIn(const json& j, long long lo, long long hi) {
    if (!j.is_number_integer()) return false;
    // Unsigned values are compared as unsigned, after ruling out a negative hi, which would
    // convert to a huge bound. Thus 18446744073709551615 is seen as too large instead of wrapping
    // to -1.
    if (j.is_number_unsigned())
        return hi >= 0 && j.get<json::number_unsigned_t>() <= static_cast<unsigned long long>(hi) &&
               (lo <= 0 || j.get<json::number_unsigned_t>() >= static_cast<unsigned long long>(lo));
    const long long v = j.get<long long>();
    return v >= lo && v <= hi;
}

std::string JsonPointerPart(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        // Escaping in a single pass keeps the "~" produced for a slash from being escaped again:
        // "a/b~c" becomes "a~1b~0c".
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

json ReadJson(const std::string& text, int maxDepth) {
    json root;
    CheckedBuilder builder(root, maxDepth);
    try {
        // The last two arguments refuse text after the document and skip comments. A JsonReadError
        // from the builder is not a library exception, so it passes the catch below with its path
        // intact.
        json::sax_parse(text, &builder, json::input_format_t::json, true, true);
    } catch (const json::exception& e) {
        throw JsonReadError{"", "not valid JSON: " + Plain(e.what())};
    }
    return root;
}

}  // namespace korvel
