/*
 * Turns JSON values into checked C++ values, stopping at the first one that breaks a rule. The
 * readers test the JSON type before extracting and the range afterwards, and report through Fail,
 * which throws, so nothing after a failed check runs. The path passed along only tells the error
 * line where the value sits; it plays no part in the lookup.
 */
#include "sdb/SdbReader.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace KQ::Sdb {

void SdbReader::Fail(const std::string& path, const std::string& what) const {
    throw Error(file_ + ": " + (path.empty() ? what : path + " " + what));
}

void SdbReader::Object(const json& v, const std::string& path) const {
    if (!v.is_object()) Fail(path, path.empty() ? "the table must be a JSON object" : "must be an object");
}

// Checking the parent first blames a non-object on its own path instead of calling the field
// missing. The result refers into obj, so obj must outlive it.
const SdbReader::json& SdbReader::Field(const json& obj, const std::string& path,
                                        const std::string& name) const {
    Object(obj, path);
    auto it = obj.find(name);
    if (it == obj.end()) Fail(Join(path, name), "is missing");
    return *it;
}

int32_t SdbReader::Int(const json& v, const std::string& path) const {
    if (!v.is_number_integer()) Fail(path, "must be an integer");
    // Unsigned values are read as unsigned: 18446744073709551615 taken as int64_t would become -1
    // and pass the range check below.
    const auto wide = v.is_number_unsigned() ? static_cast<long double>(v.get<uint64_t>())
                                             : static_cast<long double>(v.get<int64_t>());
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        Fail(path, "must fit in 32 bits");
    return static_cast<int32_t>(v.get<int64_t>());
}

int32_t SdbReader::IntField(const json& obj, const std::string& path, const std::string& name,
                            int32_t min) const {
    const int32_t v = IntField(obj, path, name);
    if (v < min) Fail(Join(path, name), "must be at least " + std::to_string(min));
    return v;
}

int32_t SdbReader::IntIn(const json& v, const std::string& path, int32_t min, int32_t max) const {
    const int32_t n = Int(v, path);
    if (n < min || n > max) Fail(path, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    return n;
}

float SdbReader::Float(const json& v, const std::string& path) const {
    if (!v.is_number()) Fail(path, "must be a number");
    const double d = v.get<double>();
    // Checked while still a double, since 1e39 is finite here but too large for the float it is
    // narrowed to.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(path, "must be a finite number");
    return static_cast<float>(d);
}

float SdbReader::FloatIn(const json& v, const std::string& path, float min, float max) const {
    const float f = Float(v, path);
    if (f < min || f > max) {
        std::ostringstream range;
        range << "must be from " << min << " to " << max;
        Fail(path, range.str());
    }
    return f;
}

bool SdbReader::Bool(const json& v, const std::string& path) const {
    if (!v.is_boolean()) Fail(path, "must be true or false");
    return v.get<bool>();
}

std::string SdbReader::Text(const json& v, const std::string& path) const {
    if (!v.is_string()) Fail(path, "must be a text");
    return v.get<std::string>();
}

engine::Color SdbReader::Color(const json& v, const std::string& path) const {
    Object(v, path);
    float c[4];
    const char* names[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        c[i] = Float(Field(v, path, names[i]), Join(path, names[i]));
        // Channels are fractions, so 128 on a 0 to 255 scale is rejected; a is required like the
        // other three.
        if (c[i] < 0.f || c[i] > 1.f) Fail(Join(path, names[i]), "must be between 0 and 1");
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace KQ::Sdb
