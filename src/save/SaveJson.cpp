/*
 * Describes JSON values for fault messages and converts time points to and from the stored date
 * text. The text is local time in whole seconds without a zone, so it names the same instant only
 * while the time zone stays the same. ParseDateTime relies on FormatDateTime to prove that a text
 * was a real date.
 */
#include "save/SaveJson.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace KQ {

std::string SaveJson::Describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "a whole number";
        case json::value_t::number_float:
            // the reader takes a number beyond the range of a double as 1e308
            return std::fabs(v.get<double>()) >= 1e308 ? "a number too large to read"
                                                       : "a number with a fraction";
        case json::value_t::discarded:
            return "a value nested too deep";
        default:
            return "another kind of value";
    }
}

void SaveJson::PutWrapped(json& obj, const char* name, const std::shared_ptr<SaveType<TimePoint>>& w) {
    if (w) obj[name] = json{{"val", FormatDateTime(w->val)}};
}

// floor goes to the earlier second also before 1970: half a second before the epoch becomes -1,
// where a plain cast would give 0.
SaveJson::TimePoint SaveJson::WholeSeconds(TimePoint t) {
    return std::chrono::floor<std::chrono::seconds>(t);
}

std::string SaveJson::FormatDateTime(TimePoint t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(WholeSeconds(t));
    std::tm local{};
    localtime_r(&secs, &local);
    // Room for the widest case: six ints of up to 11 characters, five separators and the
    // terminator make 72.
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

std::optional<SaveJson::TimePoint> SaveJson::ParseDateTime(const std::string& text) {
    // Four digits for the year, five times two for the rest and five separators make 19.
    if (text.size() != 19) return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // Exactly six conversions are wanted. The extra %c catches leftovers: seconds written as "0x"
    // fill the length but give seven.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
        return std::nullopt;
    }
    // a time point holds the years 1677..2262 only; the clock's years are a little inside them
    if (y < engine::Clock::kMinYear || y > engine::Clock::kMaxYear) return std::nullopt;
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    // Lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    const std::time_t secs = std::mktime(&local);
    if (secs == static_cast<std::time_t>(-1)) return std::nullopt;
    // The comparison below also refuses loose spellings that sscanf accepts, such as "2024-
    // 3-05T07:08:09", which would be written back with "03".
    const TimePoint t = std::chrono::system_clock::from_time_t(secs);
    // mktime moves days like 02-30 on; only a text that reads back the same is a real date.
    if (FormatDateTime(t) != text) return std::nullopt;
    return t;
}

}  // namespace KQ
