/*
 * Fills the registry in one pass over six table types. LoadInto files a table that loads in tables
 * under its type, and the error line of one that fails in loadErrors under its resource path, so
 * one bad table does not stop the rest.
 */
#include "sdb/SdbManager.h"

#include "sdb/CommonSetting.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbLoader.h"
#include "sdb/ShapeArray.h"
#include "sdb/TestDefaultSkinData.h"
#include "sdb/ToyCollectionSetting.h"
#include "sdb/UISkinData.h"

namespace ZDLib::Sdb {

namespace {
template <class T>
void LoadInto(std::map<std::type_index, std::shared_ptr<const void>>& tables,
              std::map<std::string, std::string>& errors) {
    std::string error;
    std::unique_ptr<T> t = KQ::Sdb::SdbLoader::Load<T>(error);
    if (t)
        tables[std::type_index(typeid(T))] = std::shared_ptr<const T>(std::move(t));
    else
        errors[KQ::Sdb::SdbPathOf<T>()] = error;
}
}  // namespace

SdbManager& SdbManager::Instance() {
    static SdbManager manager;
    return manager;
}

void SdbManager::InitSdbManager() {
    if (initialized) return;
    // Set before loading, so a table that failed is not tried again: GetSdbOrNull keeps answering
    // nullptr for it until ResetForTests clears the flag.
    initialized = true;
    LoadInto<KQ::Sdb::GameSetting>(tables, loadErrors);
    LoadInto<KQ::Sdb::CommonSetting>(tables, loadErrors);
    LoadInto<KQ::Sdb::ShapeArray>(tables, loadErrors);
    LoadInto<KQ::Sdb::ToyCollectionSetting>(tables, loadErrors);
    LoadInto<KQ::Sdb::TestDefaultSkinData>(tables, loadErrors);
    LoadInto<KQ::Sdb::UISkinData>(tables, loadErrors);
}

void SdbManager::ResetForTests() {
    initialized = false;
    tables.clear();
    loadErrors.clear();
}

}  // namespace ZDLib::Sdb
