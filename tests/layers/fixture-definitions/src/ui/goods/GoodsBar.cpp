#include "ui/goods/GoodsBar.h"

#include "lib/GameUtil.h"

namespace KQ::UI {

namespace {
// a helper of the same name as a function of lib: it is this file's own
int ClampStock(int value) {
    return value;
}
}  // namespace

void GoodsBar::Count(int value) {
    KQ::Util::GameUtil::UpdateNewCoin(ClampStock(value));
}

}  // namespace KQ::UI

namespace KQ::Util {

void GameUtil::UpdateNewCoin(int64_t newCoin) {
    (void)newCoin;
}

}  // namespace KQ::Util
