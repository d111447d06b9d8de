#pragma once
// Reads one stored text into a record field by field. Nothing here throws: a field that is
// null, of the wrong kind or out of its domain is noted as a fault and the record takes its
// default for it; a field the text lacks (one the game added after the text was stored) is
// simply defaulted. The faults say that the text was not taken exactly as it stands, which is
// when the data manager keeps the original aside and an import refuses the file.
//
// Fault texts name the field: "toyIdList[2].cellType: unknown value 9".
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "save/SaveType.h"

namespace KQ {

/// The values a stored whole number may take: lo..hi, and `none` (a marker such as -1 for
/// "not yet" or -999 for "no toy") when it is set.
struct IntDomain {
    int32_t lo = std::numeric_limits<int32_t>::min();
    int32_t hi = std::numeric_limits<int32_t>::max();
    std::optional<int32_t> none;

    /// 0 .. the int maximum: stocks, scores, counters.
    static constexpr IntDomain Count() { return {0, std::numeric_limits<int32_t>::max(), std::nullopt}; }
    /// lo .. hi-1: an index into a table of `size` rows (no index at all for an empty table).
    static constexpr IntDomain Index(size_t size) {
        return size == 0
                   ? IntDomain{0, -1, std::nullopt}
                   : IntDomain{
                         0,
                         static_cast<int32_t>(std::min<size_t>(size, std::numeric_limits<int32_t>::max())) -
                             1,
                         std::nullopt};
    }
    constexpr bool Contains(int32_t v) const { return (v >= lo && v <= hi) || (none && v == *none); }
    /// "0..2147483647", "-1 or 1..366".
    std::string Describe() const;
};

class SaveReader {
  public:
    using json = nlohmann::json;
    using TimePoint = engine::Clock::TimePoint;

    /// Containers nested deeper than this are left out when parsing (a sound record is five
    /// deep); reading never recurses further than this.
    static constexpr int kMaxDepth = 16;
    /// Texts inside a record (a toy's name) are at most this long.
    static constexpr size_t kMaxTextBytes = 256;

    /// A check that parsing calls now and then; when it answers true (a stop signal came) the
    /// parse ends at once, unfinished, with the fault "stopped".
    void SetStop(std::function<bool()> stop) { stop_ = std::move(stop); }
    bool Stopped() const { return stopped_; }
    /// The text parsed (its content, perhaps with parts left out, is what was read); false after
    /// Parse failed.
    bool Parsed() const { return parsed_; }

    /// Parses `text` into `out`, in time linear in its length. False, with the fault "not JSON
    /// text at line L, column C: why", when it is not JSON text. Containers deeper than kMaxDepth,
    /// a member repeated in one object (the first is kept) and whatever follows a NUL byte are
    /// left out and noted; a number beyond the range of a double is read as one too large
    /// (a fault of its field, the rest of the text is read).
    bool Parse(std::string_view text, json& out);

    void Fault(const std::string& path, const std::string& reason);
    const std::vector<std::string>& Faults() const { return faults_; }
    /// Nothing was noted: the text was taken exactly as it stands.
    bool Sound() const { return faults_.empty(); }
    /// The first few faults joined by "; ", with the number of the others.
    std::string Summary(size_t shown = 3) const;

    /// "coin" under "" is "coin", "sfxOn" under "userSoundInfo" is "userSoundInfo.sfxOn".
    static std::string Join(const std::string& path, std::string_view name);
    static std::string Index(const std::string& path, size_t i);

    /// Notes every member of the object `obj` whose name is not in `known`.
    void OnlyMembers(const json& obj, const std::string& path, std::initializer_list<std::string_view> known);
    /// The member `name` of the object `obj`: nullptr when the text lacks it, or when it is null
    /// (noted).
    const json* Member(const json& obj, const char* name, const std::string& path);

    /// True when `v` is an object (an array); noted otherwise.
    bool Object(const json& v, const std::string& path);
    bool Array(const json& v, const std::string& path);

    // One value: nothing, and a fault, when it is of another kind or out of its domain.
    std::optional<int32_t> Int(const json& v, const std::string& path, const IntDomain& domain = {});
    std::optional<bool> Bool(const json& v, const std::string& path);
    /// A text of at most kMaxTextBytes without control characters (a NUL among them).
    std::optional<std::string> Text(const json& v, const std::string& path);
    /// Local wall-clock text "YYYY-MM-DDTHH:MM:SS" of a day that exists.
    std::optional<TimePoint> DateTime(const json& v, const std::string& path);
    /// An enumeration stored as its integer; `fromInt` yields nothing for a non-member.
    template <class E, class FromInt>
    std::optional<E> Enum(const json& v, const std::string& path, FromInt fromInt) {
        const std::optional<int32_t> raw = Int(v, path);
        if (!raw) return std::nullopt;
        const std::optional<E> e = fromInt(*raw);
        if (!e) Fault(path, "unknown value " + std::to_string(*raw));
        return e;
    }

    // One member of an object read as above: nothing when it is absent, null or unreadable.
    std::optional<int32_t> IntMember(const json& obj, const char* name, const std::string& path,
                                     const IntDomain& domain = {});
    std::optional<bool> BoolMember(const json& obj, const char* name, const std::string& path);
    std::optional<std::string> TextMember(const json& obj, const char* name, const std::string& path);
    template <class E, class FromInt>
    std::optional<E> EnumMember(const json& obj, const char* name, const std::string& path, FromInt fromInt) {
        const json* v = Member(obj, name, path);
        return v ? Enum<E>(*v, Join(path, name), fromInt) : std::nullopt;
    }

    /// A list of at most `maxSize` whole numbers of `domain`; an element that is not one is left
    /// out, and so are those past `maxSize` (noted). Null when the member is absent, null or not
    /// a list.
    std::shared_ptr<std::vector<int32_t>> IntList(const json& obj, const char* name,
                                                  const IntDomain& domain = {},
                                                  size_t maxSize = std::numeric_limits<size_t>::max());

    /// A wrapped field {"val": ...} of a record: null when the text lacks it or when it cannot
    /// be read (noted; a wrapper without its val is unreadable).
    template <class T, class Read>
    std::shared_ptr<SaveType<T>> Wrapped(const json& obj, const char* name, Read read) {
        const json* w = Member(obj, name, "");
        if (!w || !Object(*w, name)) return nullptr;
        OnlyMembers(*w, name, {"val"});
        if (!w->contains("val")) {
            Fault(Join(name, "val"), "missing");
            return nullptr;
        }
        const json* v = Member(*w, "val", name);
        if (!v) return nullptr;
        const std::optional<T> value = read(*v, Join(name, "val"));
        return value ? MakeSave<T>(*value) : nullptr;
    }
    std::shared_ptr<SaveType<int32_t>> WrappedInt(const json& obj, const char* name,
                                                  const IntDomain& domain = {});
    std::shared_ptr<SaveType<bool>> WrappedBool(const json& obj, const char* name);
    std::shared_ptr<SaveType<TimePoint>> WrappedDateTime(const json& obj, const char* name);

  private:
    std::vector<std::string> faults_;
    std::function<bool()> stop_;
    bool stopped_ = false;
    bool parsed_ = false;
};

}  // namespace KQ
