// Every game test reads the shipped tables of the source tree unless it points the resources
// elsewhere (and back) itself.
#include <gtest/gtest.h>

#include "engine/Resources.h"

namespace {

class ShippedResources : public ::testing::Environment {
  public:
    void SetUp() override { engine::Resources::SetRoot(BLOCKYARD_RESOURCES); }
};

[[maybe_unused]] ::testing::Environment* const kShippedResources =
    ::testing::AddGlobalTestEnvironment(new ShippedResources);

}  // namespace
