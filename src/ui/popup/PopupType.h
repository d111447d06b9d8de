#pragma once
// Every dialog of the game, keyed by these values in the popup manager's table.
#include <string_view>

namespace KQ::UI {

enum class PopupType {
    PausePopup = 0,
    GameOverAdPopup = 1,
    GameOverPopup = 2,
    ShopPopup = 3,
    ShopLackPopup = 4,  // the ShopPopup object, titled for lacking coins
    LackStarPopup = 5,  // has no popup object; only the overlap rule knows it
    SettingPopup = 6,
    ShapeUnlockPopup = 7,
    TutorialPopup = 8,
    DailyRewardPopup = 10,
    ToyListPopup = 11,
    ToyDetailPopup = 12,
    BestScorePopup = 13,
    CollectionTutoPopup = 14,
    GetNewToyPopup = 15,
    CoinEventAdPopup = 16,  // the doubled-coin video offer; no moment of the game opens it yet
};

/// The member's name ("PausePopup", ...), or "Unknown".
constexpr std::string_view PopupTypeName(PopupType t) {
    switch (t) {
        case PopupType::PausePopup:
            return "PausePopup";
        case PopupType::GameOverAdPopup:
            return "GameOverAdPopup";
        case PopupType::GameOverPopup:
            return "GameOverPopup";
        case PopupType::ShopPopup:
            return "ShopPopup";
        case PopupType::ShopLackPopup:
            return "ShopLackPopup";
        case PopupType::LackStarPopup:
            return "LackStarPopup";
        case PopupType::SettingPopup:
            return "SettingPopup";
        case PopupType::ShapeUnlockPopup:
            return "ShapeUnlockPopup";
        case PopupType::TutorialPopup:
            return "TutorialPopup";
        case PopupType::DailyRewardPopup:
            return "DailyRewardPopup";
        case PopupType::ToyListPopup:
            return "ToyListPopup";
        case PopupType::ToyDetailPopup:
            return "ToyDetailPopup";
        case PopupType::BestScorePopup:
            return "BestScorePopup";
        case PopupType::CollectionTutoPopup:
            return "CollectionTutoPopup";
        case PopupType::GetNewToyPopup:
            return "GetNewToyPopup";
        case PopupType::CoinEventAdPopup:
            return "CoinEventAdPopup";
    }
    return "Unknown";
}

}  // namespace KQ::UI
