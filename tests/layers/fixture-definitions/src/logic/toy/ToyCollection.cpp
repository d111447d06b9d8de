/*
 * Defines FreeToyCell in logic/toy although a header of lib declares it, which must be reported.
 */
#include "lib/GameUtil.h"

namespace KQ::Util {

void FreeToyCell(int cell) {
    (void)cell;
}

}  // namespace KQ::Util
