#include "lib/GameUtil.h"

#include "engine/Clock.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "lib/zdlib/DeviceUtil.h"
#include "lib/zdlib/MathUtil.h"

namespace KQ::Util {

using ZDLib::Util::DeviceUtil;
using ZDLib::Util::MathUtil;

float GameUtil::GetDivideStartPos(float targetSize, float targetMargin, int totalCnt, bool isFirstMinus) {
    return MathUtil::GetDivideStartPos(targetSize, targetMargin, totalCnt, isFirstMinus);
}

float GameUtil::GetVector2Distance(engine::Vec2 a, engine::Vec2 b) {
    return MathUtil::GetVector2Distance(a, b);
}

int GameUtil::GetNormalizedWidth() {
    return DeviceUtil::GetNormalizedWidth();
}
int GameUtil::GetNormalizedHeight() {
    return DeviceUtil::GetNormalizedHeight();
}

float GameUtil::GetScaleMatch() {
    return MathUtil::GetScaleMatch();
}

bool GameUtil::IsIphoneX() {
    return DeviceUtil::IsIphoneX();
}
bool GameUtil::IsIphoneXorXSorXR() {
    return DeviceUtil::IsIphoneXorXSorXR();
}
bool GameUtil::IsGalaxy8() {
    return DeviceUtil::IsGalaxy8();
}

float GameUtil::GetCanvasScale(engine::Vec2 targetResolutionSize, float matchWidthOrHeight) {
    return DeviceUtil::GetCanvasScale(targetResolutionSize, matchWidthOrHeight);
}

engine::Vec2 GameUtil::GetResolutionCanvasSize(engine::Vec2 targetResolutionSize, float matchWidthOrHeight) {
    return DeviceUtil::GetResolutionCanvasSize(targetResolutionSize, matchWidthOrHeight);
}

float GameUtil::GetOrthgraphicSize(engine::Vec2 targetResolution) {
    return DeviceUtil::GetOrthgraphicSize(targetResolution);
}

int GameUtil::GetPercent(int curCount, int maxCount) {
    return MathUtil::GetPercent(curCount, maxCount);
}

std::string GameUtil::ReplaceXX(std::string_view replaceText, long long value) {
    const std::string number = std::to_string(value);
    std::string out;
    out.reserve(replaceText.size() + number.size());
    size_t i = 0;
    while (i < replaceText.size()) {
        if (replaceText.compare(i, 2, "XX") == 0) {
            out += number;
            i += 2;
        } else {
            out += replaceText[i];
            ++i;
        }
    }
    return out;
}

void GameUtil::StopTweens(const void* target) {
    engine::Tweens::CompleteAll(target, false);
    engine::Tweens::KillAll(target);
}

int64_t GameUtil::UnixTimeNow() {
    return static_cast<int64_t>(engine::Clock::UnixSeconds());
}

std::string GameUtil::UnixTimeNowToString() {
    return std::to_string(UnixTimeNow());
}

}  // namespace KQ::Util
