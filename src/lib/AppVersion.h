#pragma once
// The application's version text ("1.2.3"), taken from the build's project version.
#include <string_view>

namespace KQ::Util {

class AppVersion {
  public:
    static std::string_view Text();
};

}  // namespace KQ::Util
