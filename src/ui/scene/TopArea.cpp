#include "ui/scene/TopArea.h"

#include <algorithm>
#include <string>

#include "logic/InGameData.h"
#include "save/GameDataManager2.h"

namespace KQ::UI {

void TopArea::InitTopArea(int32_t highScore, int32_t currScore) {
    Init();
    bestScore = highScore;
    shownScore = currScore;
    if (inGameData) inGameData->isBestScore = false;
    ShowTexts();
}

void TopArea::SetScore(int32_t newScore, bool isClearLine, bool /*isShowAdding*/, int32_t /*lastScore*/) {
    if (isClearLine) return;
    shownScore = newScore;
    ShowTexts();
}

void TopArea::SaveBestScore() {
    auto* data = inGameData;
    if (!data || data->score <= bestScore) return;
    data->isBestScore = true;
    auto* mgr = KQ::GameDataManager2::Instance();
    auto& user = mgr->userInfo_Cache;
    if (!user.highScore) user.highScore = KQ::MakeSave<int32_t>(0);
    user.highScore->val = data->score;
    mgr->SaveCache(KQ::DataType::UserInfo);
}

void TopArea::Release() {
    KQObject::Release();
    shownScore = 0;
    bestScore = 0;
    ShowTexts();
}

void TopArea::ShowTexts() {
    if (currScoreText) currScoreText->SetText(std::to_string(shownScore));
    // while a game beats the best, the best follows it on screen; the record changes at the end
    if (bestScoreText) bestScoreText->SetText("Best " + std::to_string(std::max(bestScore, shownScore)));
}

}  // namespace KQ::UI
