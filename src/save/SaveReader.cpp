/*
 * Turns one stored text into a JSON tree and then into checked values. Parse first blunts
 * over-large numbers with TameNumbers, then lets the parser feed its events to Builder, which
 * grows the tree and leaves out what is repeated or too deep. The value methods each take a piece
 * of that tree with its path and answer with the value, or with nothing after noting a fault; the
 * member, list and wrapper forms are built on them. Faults and the stopped flag gather over the
 * reader's whole life and Parse does not clear them, so Sound speaks for a single text only when
 * each text gets its own reader.
 */
#include "save/SaveReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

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
    // Each cut is made only when its marker is found, so a message of another shape is kept whole
    // rather than mangled.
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

/// Builds the parsed value from the parser's events, leaving out what is too deep or repeated.
/// (The parser's own filtering form scans a container's members at every member that closes,
/// which takes time growing with the square of a long list's length.)
class Builder {
  public:
    using json = nlohmann::json;

    // Both references are kept, not copied: the root and the stop check must outlive the parse.
    Builder(json& root, const std::function<bool()>& stop) : root_(root), stop_(stop) {}

    bool null() { return Put(json()); }
    bool boolean(bool v) { return Put(json(v)); }
    bool number_integer(json::number_integer_t v) { return Put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return Put(json(v)); }
    bool string(std::string& v) { return Put(json(std::move(v))); }
    bool binary(json::binary_t&) { return Put(json()); }  // never in JSON text
    bool start_object(size_t) { return Open(json::object()); }
    bool start_array(size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    // Decides the fate of the value that follows. A name already present marks that value to be
    // dropped, which is how the first of two equal members wins; otherwise the name waits in the
    // frame until Slot uses it. Inside a container that was left out, names are not even looked
    // at.
    bool key(std::string& name) {
        Frame& f = stack_.back();
        if (!f.node) return Tick();
        f.dropNext = f.node->contains(name);
        if (f.dropNext) {
            repeated.push_back(std::move(name));
        } else {
            f.key = std::move(name);
        }
        return Tick();
    }
    // Keeps the position and message for Parse to word later; returning false ends the parse
    // without an exception.
    template <class Exception>
    bool parse_error(size_t byte, const std::string&, const Exception& e) {
        errorByte = byte;
        error = e.what();
        failed = true;
        return false;
    }

    bool tooDeep = false;
    bool stopped = false;
    bool failed = false;
    size_t errorByte = 0;
    std::string error;
    std::vector<std::string> repeated;

  private:
    // One open container. The raw node pointer stays valid although it may point into an array's
    // storage: the parent receives no further element until this child is closed and its frame
    // popped.
    struct Frame {
        json* node;  // nullptr: a container left out, and everything in it
        std::string key;
        bool dropNext = false;
    };

    /// Where the next value goes: nullptr when it is left out.
    json* Slot(json&& v) {
        // With no container open, the value is the whole text's root, which may also be a bare
        // number or string.
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& f = stack_.back();
        if (!f.node) return nullptr;
        if (f.node->is_array()) {
            f.node->push_back(std::move(v));
            return &f.node->back();
        }
        // The mark covers one value only. If that value is a container, Open gets the nullptr and
        // pushes it as the frame's node, so everything inside is dropped as well.
        if (f.dropNext) {
            f.dropNext = false;
            return nullptr;
        }
        json& slot = (*f.node)[f.key];
        slot = std::move(v);
        return &slot;
    }
    bool Put(json&& v) {
        Slot(std::move(v));
        return Tick();
    }
    // Pushes a frame even for a container that is left out, because its closing event will pop
    // one; without it the stack would fall out of step with the text.
    bool Open(json&& container) {
        const bool inside = stack_.empty() || stack_.back().node;
        // The root opens with an empty stack, so with a limit of 16 the sixteenth level opens at
        // size 15 and is kept, and the seventeenth finds size 16 and is dropped. An object then
        // lacks that member; in an array the elements after it move up by one.
        if (inside && stack_.size() >= static_cast<size_t>(SaveReader::kMaxDepth)) {
            tooDeep = true;
            // Slot, which normally uses up the mark of a repeated name, is not called on this
            // path, so the mark is cleared here.
            if (!stack_.empty() && !stack_.back().node->is_array()) stack_.back().dropNext = false;
            stack_.push_back({nullptr, {}, false});
            return Tick();
        }
        json* node = inside ? Slot(std::move(container)) : nullptr;
        stack_.push_back({node, {}, false});
        return Tick();
    }
    bool Close() {
        stack_.pop_back();
        return Tick();
    }
    /// Asks the stop check once every few thousand events.
    bool Tick() {
        // The count is tested first, so the callback runs at events 4096, 8192 and so on, and a
        // text with fewer events finishes without being asked. False makes the parser give up at
        // once.
        if (++events_ % 4096 != 0 || !stop_ || !stop_()) return true;
        stopped = true;
        return false;
    }

    json& root_;
    const std::function<bool()>& stop_;
    std::vector<Frame> stack_;
    size_t events_ = 0;
};

/// Whether the number token at `at` (outside any string) is beyond the range of a double; its
/// end in `end`.
bool NumberOverflows(std::string_view text, size_t at, size_t& end) {
    // Takes the longest run of characters that can occur in a number without checking its grammar;
    // a malformed token is left for the parser to refuse.
    end = at;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-' || text[end] == '+' ||
            text[end] == '.' || text[end] == 'e' || text[end] == 'E'))
        ++end;
    // "9e99" is the longest token that always fits; a shorter one cannot overflow
    if (end - at < 5) return false;
    // strtod needs a terminated string, which a view into the text does not offer. It also leaves
    // errno alone on success, so errno has to be cleared beforehand.
    const std::string token(text.substr(at, end - at));
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(token.c_str(), &stop);
    // ERANGE alone is not enough, as it can also report a number too small for a double: "1e999"
    // comes back infinite and counts, "1e-999" does not.
    return errno == ERANGE && std::isinf(v);
}

/// `text` with every number beyond the range of a double replaced by 1e308 (padded to its
/// length, so that positions stay): the parser refuses the whole text for one such number, while
/// it is the fault of one field. Nothing is copied when there is none.
std::string_view TameNumbers(std::string_view text, std::string& tamed) {
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && !std::isdigit(static_cast<unsigned char>(c))) continue;
        size_t end = i;
        if (NumberOverflows(text, i, end)) {
            // The copy is made at the first number found. It keeps the text's length, so the index
            // `i` fits both while the scan goes on over the original.
            if (tamed.empty()) tamed.assign(text);
            // An overflowing token is never shorter than its replacement, so the resize only adds
            // spaces, which JSON allows after a number: "1.5e+400" becomes "1e308" and three
            // spaces. The result is a floating-point value, which Int later refuses for its one
            // field.
            std::string replacement = text[i] == '-' ? "-1e308" : "1e308";
            replacement.resize(end - i, ' ');
            tamed.replace(i, end - i, replacement);
        }
        // Jumps to the token's last character, and the loop's own step then leaves it. The token
        // holds at least the character at `i`, so the scan always advances.
        i = end - 1;
    }
    // The view points into one of the two arguments, so both must stay alive and unchanged while
    // it is used.
    return tamed.empty() ? text : std::string_view(tamed);
}

}  // namespace

// An empty range, as IntDomain::Index gives for a table without rows (0..-1), is worded "nothing"
// instead of a range that runs backwards.
std::string IntDomain::Describe() const {
    std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    if (lo > hi) range = "nothing";
    return none ? std::to_string(*none) + " or " + range : range;
}

// Parts that were left out become faults but the answer is still true; only a stop or a text that
// is not JSON makes it false, and then `out` is null again so that no half-built tree is read.
bool SaveReader::Parse(std::string_view text, json& out) {
    parsed_ = false;
    out = json();
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        // the parser would stop there and take the text before it as the whole
        Fault("", "a NUL byte at byte " + std::to_string(nul) + "; the " + std::to_string(text.size() - nul) +
                      " bytes from it are left out");
        text = text.substr(0, nul);
    }
    std::string tamed;
    const std::string_view input = TameNumbers(text, tamed);
    Builder builder(out, stop_);
    bool ok = false;
    // Syntax errors arrive through Builder's parse_error; the catch covers what the JSON library
    // throws while values are being built, and turns it into the same kind of failure.
    try {
        ok = json::sax_parse(input.begin(), input.end(), &builder);
    } catch (const json::exception& e) {
        builder.failed = true;
        builder.error = e.what();
    }
    // Must be tested before `ok`: a stopped parse also comes back false and would otherwise be
    // reported as bad JSON.
    if (builder.stopped) {
        stopped_ = true;
        out = json();
        Fault("", "stopped");
        return false;
    }
    if (!ok || builder.failed) {
        out = json();
        std::string why = builder.error;
        // Only a parse error has a position to show. Where may count in the tamed text because its
        // positions equal the original's.
        if (builder.errorByte > 0 || why.find("parse_error") != std::string::npos) {
            Fault("", "not JSON text " + Where(input, builder.errorByte, why));
        } else {
            if (const size_t e = why.find("] "); why.rfind("[json.", 0) == 0 && e != std::string::npos)
                why = why.substr(e + 2);
            Fault("", "not JSON text: " + why);
        }
        return false;
    }
    if (builder.tooDeep) Fault("", "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    for (const std::string& name : builder.repeated)
        Fault("", "member \"" + name + "\" appears twice in one object");
    parsed_ = true;
    return true;
}

void SaveReader::Fault(const std::string& path, const std::string& reason) {
    faults_.push_back(path.empty() ? reason : path + ": " + reason);
}

// With five faults and `shown` 3 the result is "a; b; c (and 2 more)".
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

// Only notes the unknown members; they stay in the object and the other fields are read as usual.
void SaveReader::OnlyMembers(const json& obj, const std::string& path,
                             std::initializer_list<std::string_view> known) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            Fault(Join(path, it.key()), "unknown member");
    }
}

// Absence is silent while null is a fault, though the caller gets nullptr for both. The pointer
// leads into `obj` and is good only while that object is unchanged.
const SaveReader::json* SaveReader::Member(const json& obj, const char* name, const std::string& path) {
    const auto it = obj.find(name);
    if (it == obj.end()) return nullptr;
    if (it->is_null()) {
        Fault(Join(path, name), "null");
        return nullptr;
    }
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

std::optional<int32_t> SaveReader::Int(const json& v, const std::string& path, const IntDomain& domain) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    std::optional<int32_t> n;
    // Must come before the integer test, which is also true for unsigned values. The parser stores
    // whole numbers without a minus sign as unsigned, and one above the int64 range would wrap if
    // read as signed. So 3000000000 is refused here as too large, while 1.0 is a floating-point
    // value and fails as no whole number.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= static_cast<uint64_t>(hi)) n = static_cast<int32_t>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i >= lo && i <= hi) n = static_cast<int32_t>(i);
    } else {
        Fault(path, "expected a whole number, got " + SaveJson::Describe(v));
        return std::nullopt;
    }
    if (!n) {
        Fault(path, "whole number out of the 32-bit range");
        return std::nullopt;
    }
    if (!domain.Contains(*n)) {
        Fault(path, std::to_string(*n) + " is outside " + domain.Describe());
        return std::nullopt;
    }
    return n;
}

std::optional<bool> SaveReader::Bool(const json& v, const std::string& path) {
    if (v.is_boolean()) return v.get<bool>();
    Fault(path, "expected a boolean, got " + SaveJson::Describe(v));
    return std::nullopt;
}

std::optional<std::string> SaveReader::Text(const json& v, const std::string& path) {
    if (!v.is_string()) {
        Fault(path, "expected a string, got " + SaveJson::Describe(v));
        return std::nullopt;
    }
    // A reference, so that an over-long text is refused without being copied. The limit counts
    // bytes, so letters outside ASCII use up more than one each.
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() > kMaxTextBytes) {
        Fault(path,
              "a text of " + std::to_string(s.size()) + " bytes, at most " + std::to_string(kMaxTextBytes));
        return std::nullopt;
    }
    // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 letters, would
    // be negative there and pass for control characters.
    const auto control =
        std::find_if(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (control != s.end()) {
        Fault(path, "a control character (" + std::to_string(static_cast<int>(*control)) + ") at byte " +
                        std::to_string(control - s.begin()));
        return std::nullopt;
    }
    return s;
}

std::optional<SaveReader::TimePoint> SaveReader::DateTime(const json& v, const std::string& path) {
    const std::optional<std::string> text = Text(v, path);
    // Text has already noted why, so no second fault is added.
    if (!text) return std::nullopt;
    const std::optional<TimePoint> t = SaveJson::ParseDateTime(*text);
    if (!t)
        Fault(path, "not a date-time of the form YYYY-MM-DDTHH:MM:SS of the years " +
                        std::to_string(engine::Clock::kMinYear) + ".." +
                        std::to_string(engine::Clock::kMaxYear) + ": \"" + *text + "\"");
    return t;
}

// Nothing can mean absent, null or unreadable; callers put their default in its place, and the
// faults alone tell the cases apart.
std::optional<int32_t> SaveReader::IntMember(const json& obj, const char* name, const std::string& path,
                                             const IntDomain& domain) {
    const json* v = Member(obj, name, path);
    return v ? Int(*v, Join(path, name), domain) : std::nullopt;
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

// Paths start at the bare name, so this serves members of the top-level object. An empty array
// gives an empty list, which differs from the null of a missing one.
std::shared_ptr<std::vector<int32_t>> SaveReader::IntList(const json& obj, const char* name,
                                                          const IntDomain& domain, size_t maxSize) {
    const json* v = Member(obj, name, "");
    if (!v || !Array(*v, name)) return nullptr;
    if (v->size() > maxSize)
        Fault(name, std::to_string(v->size()) + " entries, at most " + std::to_string(maxSize) +
                        "; the rest left out");
    auto list = std::make_shared<std::vector<int32_t>>();
    // The bound counts entries of the text, not those accepted: with a maximum of 3, [1, "x", 2,
    // 4] gives {1, 2}. Later entries move up past a bad one, while the fault names its index in
    // the text.
    for (size_t i = 0; i < v->size() && i < maxSize; ++i)
        if (const std::optional<int32_t> n = Int((*v)[i], Index(name, i), domain)) list->push_back(*n);
    return list;
}

std::shared_ptr<SaveType<int32_t>> SaveReader::WrappedInt(const json& obj, const char* name,
                                                          const IntDomain& domain) {
    // Capturing `domain` by reference is sound because Wrapped calls the reader before it returns
    // and does not keep it.
    return Wrapped<int32_t>(
        obj, name, [this, &domain](const json& v, const std::string& p) { return Int(v, p, domain); });
}

std::shared_ptr<SaveType<bool>> SaveReader::WrappedBool(const json& obj, const char* name) {
    return Wrapped<bool>(obj, name, [this](const json& v, const std::string& p) { return Bool(v, p); });
}

std::shared_ptr<SaveType<SaveReader::TimePoint>> SaveReader::WrappedDateTime(const json& obj,
                                                                             const char* name) {
    return Wrapped<TimePoint>(obj, name,
                              [this](const json& v, const std::string& p) { return DateTime(v, p); });
}

}  // namespace KQ
