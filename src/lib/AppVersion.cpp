/*
 * Returns the version macro as a view, without copying the text.
 */
#include "lib/AppVersion.h"

#ifndef BLOCKYARD_VERSION
#error "BLOCKYARD_VERSION comes from the build (CMakeLists.txt)"
#endif

namespace KQ::Util {

std::string_view AppVersion::Text() {
    return BLOCKYARD_VERSION;
}

}  // namespace KQ::Util
