#pragma once
// The saved records' JSON form: how a wrapper and a date-time are written, and the words used
// for a value's kind in messages. SaveReader reads the form back.
//
// Forms: a wrapper is {"val": value}; date-times are local wall-clock text
// "YYYY-MM-DDTHH:MM:SS"; enumerations are their integer values.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "save/SaveType.h"

namespace KQ {

class SaveJson {
  public:
    using json = nlohmann::json;
    using TimePoint = engine::Clock::TimePoint;

    /// Writes a present wrapper as {"val": value}; a null wrapper is left out.
    template <class T>
    static void PutWrapped(json& obj, const char* name, const std::shared_ptr<SaveType<T>>& w) {
        if (w) obj[name] = json{{"val", w->val}};
    }
    static void PutWrapped(json& obj, const char* name, const std::shared_ptr<SaveType<TimePoint>>& w);

    /// "2026-12-23T06:30:00" in local time; parts of a second are dropped.
    static std::string FormatDateTime(TimePoint t);
    /// The exact inverse of FormatDateTime; nothing for text of another form, a date that does
    /// not exist or a year outside the clock's (engine::Clock::kMinYear..kMaxYear).
    static std::optional<TimePoint> ParseDateTime(const std::string& text);
    /// `t` with parts of a second dropped, so that it reads back exactly.
    static TimePoint WholeSeconds(TimePoint t);

    /// "a string", "an object", ... for messages.
    static std::string Describe(const json& v);
};

}  // namespace KQ
