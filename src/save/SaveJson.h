#pragma once
// Reading and writing the saved records' JSON form. The readers check the shape as they go
// and throw SaveJson::Fault with the path of the field ("boardData[3][4].shapeID: ...");
// Catch() turns that into the one-line error text the records' FromJson return.
//
// Forms: a wrapper is {"val": value}; date-times are local wall-clock text
// "YYYY-MM-DDTHH:MM:SS"; enumerations are their integer values.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Clock.h"
#include "save/SaveType.h"

namespace KQ {

class SaveJson {
  public:
    using json = nlohmann::json;
    using TimePoint = engine::Clock::TimePoint;

    class Fault : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    /// Runs `read` and returns "" when it went through, else the fault's text.
    template <class F>
    static std::string Catch(F&& read) {
        try {
            read();
            return {};
        } catch (const Fault& f) {
            return f.what();
        } catch (const json::exception& e) {
            return e.what();
        }
    }

    [[noreturn]] static void Fail(const std::string& path, const std::string& reason);

    /// The member `name` of an object, or nullptr when it is absent or null.
    static const json* Find(const json& obj, const char* name);
    /// The member `name` of an object; absent or null is a fault.
    static const json& Required(const json& obj, const char* name, const std::string& path);

    static void RequireObject(const json& v, const std::string& path);
    static void RequireArray(const json& v, const std::string& path);
    static int32_t Int(const json& v, const std::string& path);
    static bool Bool(const json& v, const std::string& path);
    static std::string Text(const json& v, const std::string& path);
    static TimePoint DateTime(const json& v, const std::string& path);

    /// An enumeration stored as its integer; `fromInt` yields nothing for a non-member.
    template <class E, class FromInt>
    static E Enum(const json& v, const std::string& path, FromInt fromInt) {
        const int32_t raw = Int(v, path);
        const std::optional<E> e = fromInt(raw);
        if (!e) Fail(path, "unknown value " + std::to_string(raw));
        return *e;
    }

    /// A wrapped field of `obj`: null when the text lacks it, else {"val": ...} read by `read`.
    template <class T, class Read>
    static std::shared_ptr<SaveType<T>> Wrapped(const json& obj, const char* name, Read read) {
        const json* w = Find(obj, name);
        if (!w) return nullptr;
        const std::string path = name;
        RequireObject(*w, path);
        return MakeSave<T>(read(Required(*w, "val", path), path + ".val"));
    }

    /// Writes a present wrapper as {"val": value}; a null wrapper is left out.
    template <class T>
    static void PutWrapped(json& obj, const char* name, const std::shared_ptr<SaveType<T>>& w) {
        if (w) obj[name] = json{{"val", w->val}};
    }
    static void PutWrapped(json& obj, const char* name, const std::shared_ptr<SaveType<TimePoint>>& w);

    /// "2026-12-23T06:30:00" in local time; parts of a second are dropped.
    static std::string FormatDateTime(TimePoint t);
    /// The exact inverse of FormatDateTime; nothing for text of another form or a date that
    /// does not exist.
    static std::optional<TimePoint> ParseDateTime(const std::string& text);
    /// `t` with parts of a second dropped, so that it reads back exactly.
    static TimePoint WholeSeconds(TimePoint t);

    /// "a JSON string", "a JSON object", ... for messages.
    static std::string Describe(const json& v);
};

}  // namespace KQ
