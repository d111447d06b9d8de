#pragma once
// Reads the static tables from "Sdb/<TypeName>.json" and checks every field. Problems come back as
// one line naming the file and the field, e.g. "Sdb/ShapeArray.json: shapes[3].shapeId must be 3".
#include <memory>
#include <string>

namespace KQ::Sdb {

struct GameSetting;
struct CommonSetting;
struct ShapeArray;
struct ToyCollectionSetting;
struct TestDefaultSkinData;
struct UISkinData;

/// The table's resource name, "Sdb/" + the type's name; defined for every table type.
template <class T>
const char* SdbPathOf();

class SdbLoader {
  public:
    /// Loads and checks every table the game reads and installs them in their SdbInstance; on the
    /// first problem nothing is installed, error holds its line and the result is false.
    static bool LoadAll(std::string& error);

    /// One table from its resource, or nullptr with error set.
    template <class T>
    static std::unique_ptr<T> Load(std::string& error);

    /// One table from JSON text; file names the table in error lines.
    template <class T>
    static std::unique_ptr<T> Parse(const std::string& text, const std::string& file, std::string& error);
};

}  // namespace KQ::Sdb
