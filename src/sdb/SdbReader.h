#pragma once
// Field-by-field reading of one table's JSON with checks. Every problem throws SdbReader::Error
// whose text is one line: the table's file, the field's path and what is wrong with it.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace KQ::Sdb {

class SdbReader {
  public:
    using json = nlohmann::json;
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    /// file names the table in every line, e.g. "Sdb/GameSetting.json".
    explicit SdbReader(std::string file) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }

    /// Throws "<file>: <path> <what>" (or "<file>: <what>" for an empty path).
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const;

    static std::string Join(const std::string& path, const std::string& name) {
        return path.empty() ? name : path + "." + name;
    }
    static std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

    void Object(const json& v, const std::string& path) const;
    /// The member name of the object at path (which must be an object).
    const json& Field(const json& obj, const std::string& path, const std::string& name) const;

    int32_t Int(const json& v, const std::string& path) const;
    float Float(const json& v, const std::string& path) const;
    bool Bool(const json& v, const std::string& path) const;
    std::string Text(const json& v, const std::string& path) const;
    /// {"r":..,"g":..,"b":..,"a":..}, each 0–1.
    engine::Color Color(const json& v, const std::string& path) const;

    int32_t IntField(const json& obj, const std::string& path, const std::string& name) const {
        return Int(Field(obj, path, name), Join(path, name));
    }
    /// An integer field that must be at least min.
    int32_t IntField(const json& obj, const std::string& path, const std::string& name, int32_t min) const;
    /// An integer (field) inside its domain [min, max].
    int32_t IntIn(const json& v, const std::string& path, int32_t min, int32_t max) const;
    int32_t IntField(const json& obj, const std::string& path, const std::string& name, int32_t min,
                     int32_t max) const {
        return IntIn(Field(obj, path, name), Join(path, name), min, max);
    }
    /// A number inside its domain [min, max].
    float FloatIn(const json& v, const std::string& path, float min, float max) const;

    /// A list; item(json, itemPath) reads one entry.
    template <class Fn>
    auto List(const json& v, const std::string& path, Fn item) const {
        using T = decltype(item(v, path));
        if (!v.is_array()) Fail(path, "must be a list");
        std::vector<T> out;
        out.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) out.push_back(item(v[i], At(path, i)));
        return out;
    }
    template <class Fn>
    auto ListField(const json& obj, const std::string& path, const std::string& name, Fn item) const {
        return List(Field(obj, path, name), Join(path, name), item);
    }
    std::vector<int32_t> IntList(const json& obj, const std::string& path, const std::string& name) const {
        return ListField(obj, path, name, [this](const json& e, const std::string& p) { return Int(e, p); });
    }
    /// A list of at most maxCount integers, each inside [min, max].
    std::vector<int32_t> IntList(const json& obj, const std::string& path, const std::string& name,
                                 size_t maxCount, int32_t min, int32_t max) const {
        CountAtMost(Field(obj, path, name), Join(path, name), maxCount);
        return ListField(obj, path, name,
                         [&](const json& e, const std::string& p) { return IntIn(e, p, min, max); });
    }
    /// A list field of at most maxCount entries (checked before any entry is read).
    template <class Fn>
    auto ListField(const json& obj, const std::string& path, const std::string& name, size_t maxCount,
                   Fn item) const {
        CountAtMost(Field(obj, path, name), Join(path, name), maxCount);
        return ListField(obj, path, name, item);
    }
    /// Fails when v is a list of more than maxCount entries.
    void CountAtMost(const json& v, const std::string& path, size_t maxCount) const {
        if (v.is_array() && v.size() > maxCount)
            Fail(path, "must have at most " + std::to_string(maxCount) + " entries");
    }

    /// An enumeration stored as an integer; fromInt gives nothing for a value that is no member.
    template <class E>
    E Enum(const json& v, const std::string& path, std::optional<E> (*fromInt)(int64_t),
           const char* enumName) const {
        const int32_t raw = Int(v, path);
        const std::optional<E> e = fromInt(raw);
        if (!e) Fail(path, "is " + std::to_string(raw) + ", not a " + enumName + " value");
        return *e;
    }

    /// A dictionary stored as the parallel lists m_keys / m_values; keys must be distinct.
    template <class KeyFn, class ValueFn>
    auto Dictionary(const json& obj, const std::string& path, const std::string& name, KeyFn key,
                    ValueFn value) const {
        const std::string at = Join(path, name);
        const json& d = Field(obj, path, name);
        Object(d, at);
        const auto keys = ListField(d, at, "m_keys", key);
        const json& values = Field(d, at, "m_values");
        if (!values.is_array()) Fail(Join(at, "m_values"), "must be a list");
        if (values.size() != keys.size())
            Fail(Join(at, "m_values"), "has " + std::to_string(values.size()) + " entries but m_keys has " +
                                           std::to_string(keys.size()));
        using K = typename decltype(keys)::value_type;
        using V = decltype(value(values[0], at));
        std::map<K, V> out;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (out.contains(keys[i])) Fail(At(Join(at, "m_keys"), i), "repeats an earlier key");
            out.emplace(keys[i], value(values[i], At(Join(at, "m_values"), i)));
        }
        return out;
    }

  private:
    std::string file_;
};

}  // namespace KQ::Sdb
