/*
 * Parses a stored text and hands out its values one field at a time, gathering every objection in
 * one list. Parse comes first; after it, Member finds a field, Int, Bool, Text and DateTime
 * convert it, and the combined readers join the two steps. Paths are passed along only to name the
 * field in a fault. The list is never cleared, so each text needs its own reader if Sound is to
 * speak for that text alone.
 */
#include "save/SaveReader.h"

#include <algorithm>
#include <limits>
#include <set>

#include "save/SaveJson.h"

namespace KQ {

namespace {

/// "at line 3, column 1: unexpected end of input; expected '}'" for a parse error at `byte`
/// (the parser's count of characters read, the one it stopped at included).
std::string Where(std::string_view text, size_t byte, const std::string& message) {
    const size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // the parser's own text reads "[json...] parse error at line L, column C: syntax error while
    // parsing value - why"; only the why is kept
    std::string why = message;
    // Each cut is made only where its marker is found, so a message worded differently is shown
    // whole.
    if (const size_t column = why.find("column "); column != std::string::npos) {
        if (const size_t colon = why.find(": ", column); colon != std::string::npos)
            why = why.substr(colon + 2);
    }
    if (why.rfind("syntax error while parsing ", 0) == 0) {
        if (const size_t dash = why.find(" - "); dash != std::string::npos) why = why.substr(dash + 3);
    }
    return "at line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1) + ": " +
           why;
}

}  // namespace

bool SaveReader::Parse(std::string_view text, json& out) {
    bool tooDeep = false;
    std::vector<std::string> repeated;
    std::vector<std::set<std::string>> names;  // member names met so far, per open container
    const json::parser_callback_t keep = [&](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // The outermost container has depth 0, so 16 levels are kept and the seventeenth
                // is skipped.
                if (depth >= kMaxDepth) {
                    tooDeep = true;
                    return false;  // the parser skips the whole container without building it
                }
                // A container opening at depth d gets names[d]; the resize first drops the set of
                // a closed sibling. In {"a":{"x":1},"b":{"x":2}} the second "x" therefore meets an
                // empty set and is no repeat.
                names.resize(static_cast<size_t>(depth));
                names.emplace_back();
                return true;
            case json::parse_event_t::key: {
                // a key's depth counts its object; the object is names[depth - 1]
                const auto level = static_cast<size_t>(depth);
                if (level == 0 || level > names.size()) return true;  // inside a skipped container
                // Sets of containers that have closed since are dropped, which makes back() the
                // set of the object this key belongs to.
                names.resize(level);
                std::string name = parsed.get<std::string>();
                // Refusing the key drops its value too, so the first one stays; otherwise the
                // later value would silently replace it.
                if (names.back().insert(name).second) return true;
                repeated.push_back(std::move(name));
                return false;
            }
            default:
                return true;
        }
    };
    try {
        // parse_error is caught ahead of the general class it derives from, because it carries the
        // byte that Where turns into a line and column.
        out = json::parse(text.begin(), text.end(), keep);
    } catch (const json::parse_error& e) {
        out = json();
        Fault("", "not JSON text " + Where(text, e.byte, e.what()));
        return false;
    } catch (const json::exception& e) {
        // a number too large for a double, say: "[json.exception.out_of_range.406] number overflow ..."
        std::string why = e.what();
        if (const size_t end = why.find("] "); why.rfind("[json.", 0) == 0 && end != std::string::npos)
            why = why.substr(end + 2);
        out = json();
        Fault("", "not JSON text: " + why);
        return false;
    }
    // These are noted only once the whole text has parsed, so a text that is not JSON reports just
    // that. They do not make the result false.
    if (tooDeep) Fault("", "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    for (const std::string& name : repeated) Fault("", "member \"" + name + "\" appears twice in one object");
    return true;
}

void SaveReader::Fault(const std::string& path, const std::string& reason) {
    faults_.push_back(path.empty() ? reason : path + ": " + reason);
}

std::string SaveReader::Summary(size_t shown) const {
    std::string s;
    for (size_t i = 0; i < faults_.size() && i < shown; ++i) s += (i ? "; " : "") + faults_[i];
    if (faults_.size() > shown) s += " (and " + std::to_string(faults_.size() - shown) + " more)";
    return s;
}

std::string SaveReader::Join(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string SaveReader::Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// The value must already be known to be an object: asking an iterator for its key throws on other
// kinds.
void SaveReader::OnlyMembers(const json& obj, const std::string& path,
                             std::initializer_list<std::string_view> known) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            Fault(Join(path, it.key()), "unknown member");
    }
}

const SaveReader::json* SaveReader::Member(const json& obj, const char* name, const std::string& path) {
    // On a value that is not an object, find simply reports nothing, which would pass for an
    // absent member without a fault. Callers check with Object first.
    const auto it = obj.find(name);
    if (it == obj.end()) return nullptr;
    if (it->is_null()) {
        Fault(Join(path, name), "null");
        return nullptr;
    }
    // The pointer leads into obj and is good only while obj lives unchanged.
    return &*it;
}

bool SaveReader::Object(const json& v, const std::string& path) {
    if (v.is_object()) return true;
    Fault(path, "expected an object, got " + SaveJson::Describe(v));
    return false;
}

bool SaveReader::Array(const json& v, const std::string& path) {
    if (v.is_array()) return true;
    Fault(path, "expected an array, got " + SaveJson::Describe(v));
    return false;
}

std::optional<int32_t> SaveReader::Int(const json& v, const std::string& path) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // The unsigned case must come first, since is_number_integer is true for it as well. Read as
    // int64_t, 18446744073709551615 would become -1 and pass the range test.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= static_cast<uint64_t>(hi)) return static_cast<int32_t>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i >= lo && i <= hi) return static_cast<int32_t>(i);
    } else {
        // A number written as 1.0 is stored as floating point and ends here, although its value is
        // whole.
        Fault(path, "expected a whole number, got " + SaveJson::Describe(v));
        return std::nullopt;
    }
    // Both integer branches fall through to this point when out of range, as 2147483648 does.
    Fault(path, "whole number out of the 32-bit range");
    return std::nullopt;
}

std::optional<bool> SaveReader::Bool(const json& v, const std::string& path) {
    if (v.is_boolean()) return v.get<bool>();
    Fault(path, "expected a boolean, got " + SaveJson::Describe(v));
    return std::nullopt;
}

std::optional<std::string> SaveReader::Text(const json& v, const std::string& path) {
    if (v.is_string()) return v.get<std::string>();
    Fault(path, "expected a string, got " + SaveJson::Describe(v));
    return std::nullopt;
}

std::optional<SaveReader::TimePoint> SaveReader::DateTime(const json& v, const std::string& path) {
    const std::optional<std::string> text = Text(v, path);
    // Text has already noted the wrong kind, so no second fault is added.
    if (!text) return std::nullopt;
    const std::optional<TimePoint> t = SaveJson::ParseDateTime(*text);
    if (!t) Fault(path, "not a date-time of the form YYYY-MM-DDTHH:MM:SS: \"" + *text + "\"");
    return t;
}

std::optional<int32_t> SaveReader::IntMember(const json& obj, const char* name, const std::string& path) {
    const json* v = Member(obj, name, path);
    // Without a pointer nothing more is noted: Member has reported a null, and absence is no
    // fault.
    return v ? Int(*v, Join(path, name)) : std::nullopt;
}

std::optional<bool> SaveReader::BoolMember(const json& obj, const char* name, const std::string& path) {
    const json* v = Member(obj, name, path);
    return v ? Bool(*v, Join(path, name)) : std::nullopt;
}

std::optional<std::string> SaveReader::TextMember(const json& obj, const char* name,
                                                  const std::string& path) {
    const json* v = Member(obj, name, path);
    return v ? Text(*v, Join(path, name)) : std::nullopt;
}

std::shared_ptr<std::vector<int32_t>> SaveReader::IntList(const json& obj, const char* name) {
    const json* v = Member(obj, name, "");
    if (!v || !Array(*v, name)) return nullptr;
    auto list = std::make_shared<std::vector<int32_t>>();
    // Faults use the position in the text, not in the result: [4,"x",6] gives 4 and 6 and a fault
    // at index 1. An empty array gives an empty list rather than null, so a default will not
    // replace it.
    for (size_t i = 0; i < v->size(); ++i)
        if (const std::optional<int32_t> n = Int((*v)[i], Index(name, i))) list->push_back(*n);
    return list;
}

std::shared_ptr<SaveType<int32_t>> SaveReader::WrappedInt(const json& obj, const char* name) {
    // Wrapped looks the name up with an empty path, so this and the two readers below suit a
    // record's own fields, not those of a nested object.
    return Wrapped<int32_t>(obj, name, [this](const json& v, const std::string& p) { return Int(v, p); });
}

std::shared_ptr<SaveType<bool>> SaveReader::WrappedBool(const json& obj, const char* name) {
    return Wrapped<bool>(obj, name, [this](const json& v, const std::string& p) { return Bool(v, p); });
}

std::shared_ptr<SaveType<SaveReader::TimePoint>> SaveReader::WrappedDateTime(const json& obj,
                                                                             const char* name) {
    // A val of "2026-02-30T08:00:00" gives null and a fault under the name plus ".val", so the
    // field is later defaulted like an absent one.
    return Wrapped<TimePoint>(obj, name,
                              [this](const json& v, const std::string& p) { return DateTime(v, p); });
}

}  // namespace KQ
