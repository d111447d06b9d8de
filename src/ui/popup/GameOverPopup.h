#pragma once
// The result of a finished game: the score counting up, the best score, the toy blocks the game
// earned, and the way on (a new game, the title, the toy list, the leaderboard). With a new best
// score it shows a carpet and a crown and plays its celebration particles. The back key goes
// to the title.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/PopupBase.h"

namespace KQ::UI {

class PopupManager;

class GameOverPopup : public KQ::Base::PopupBase {
  public:
    explicit GameOverPopup(std::string name = "GameOverPopup");
    ~GameOverPopup() override;

    /// Makes the popup under the manager's layer and registers it as GameOverPopup.
    static GameOverPopup* Create(PopupManager& mgr);

    /// Base; takes the mode, the earned blocks and the best score; the score shows 0.
    void Init() override;
    /// Base; the three particle effects are hidden.
    void Release() override;
    /// With isSkipShow (back from under another popup) only the base show runs. Otherwise the
    /// score counts up with the entrance; then the rating prompt after the fourth finished game
    /// and, in best-score mode, the celebration.
    engine::Routine ShowPopup(bool isSkipShow) override;
    /// A button by its type's name ("GoHome", "Reset", "Toy", "Ranking"); only when shown.
    void OnPressedGameOverPopup(const std::string& stringButtonType);
    /// Stores a fresh game and goes to the title, then closes like any popup.
    void OnPressedBackKey() override;
    bool TakesOverBackKey() const override { return true; }
    void ResetAndGoTitle();

    int32_t CurrScore() const { return _currScore; }
    void CurrScore(int32_t value);

    void DumpInfo(nlohmann::json& out) const override;

    /// Changes to the title scene; wired by whoever builds the scenes.
    std::function<void()> goToTitle;
    /// Opens the leaderboard; wired with the leaderboard service.
    std::function<void()> openLeaderboard;
    /// Opens the rating prompt; wired with the rating prompt.
    std::function<void()> openRatingPrompt;
    /// The promotion's video banner: hidden as the result begins to show, shown once it stands
    /// (wired with the cross promotion).
    std::function<void()> hideBannerVideo, showBannerVideo;

    engine::Text* titleText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* bestScoreText = nullptr;
    engine::Text* blockCountText = nullptr;
    engine::Node* carpet = nullptr;
    engine::ParticleEmitter* flowerParticle = nullptr;
    engine::ParticleEmitter* twinkcleParticle = nullptr;
    engine::ParticleEmitter* crownParticle = nullptr;
    KQ::Base::ButtonBase* newGameButton = nullptr;
    KQ::Base::ButtonBase* homeButton = nullptr;
    KQ::Base::ButtonBase* toyButton = nullptr;
    KQ::Base::ButtonBase* rankingButton = nullptr;
    bool _isBestScoreMode = false;
    int32_t _curGetBlocks = 0;
    int32_t _currScore = 0;

  private:
    void HideParticles();
    engine::Tween countTween_;
};

}  // namespace KQ::UI
