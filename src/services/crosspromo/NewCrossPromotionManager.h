#pragma once
// The promotion catalogue: at every start it fetches the list of promoted games for this game
// from the promotion bucket, picks one game per kind of promotion, downloads its picture or
// video, name, button colour and store links, and binds each complete record to its view. The
// game shows the promotions at its own moments through ShowIntersitial, ShowVideo and
// ShowBannerVideo. One download at a time; nothing waits for the network on the game thread.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "lib/crosspromo/Singleton.h"
#include "platform/WebClient.h"
#include "services/crosspromo/CrossPromoModels.h"
#include "services/crosspromo/CrossPromoSettings.h"
#include "services/crosspromo/CrossPromoText.h"
#include "services/crosspromo/CrossPromoType.h"
#include "services/crosspromo/CrossPromoViews.h"

namespace NewCrossPromotion {

class NewCrossPromotionManager : public Pattern::Singleton<NewCrossPromotionManager> {
  public:
    static constexpr const char* TypeName = "NewCrossPromotionManager";
    /// The name used in the bucket when appName is empty.
    static constexpr const char* kProductName = "Blockyard";

    NewCrossPromotionManager();
    ~NewCrossPromotionManager() override;

    // ---- settings ----
    std::string appName;
    bool downInter = true, downVideo = true, downBanner = true, downBannerIcon = true, downBannerVideo = true;
    /// The views that show the promotions (set by start-up; null: that kind is not shown).
    IInterView* crossIntersitial = nullptr;
    IVideoView* crossVideo = nullptr;
    IBannerVideoView* bannerVideo = nullptr;
    /// The folder the video files are written to (the app's data folder); empty: no video is
    /// kept, each video download counts as failed.
    std::filesystem::path dataDir;
    /// Makes a picture of downloaded bytes (null when they hold none); unset: no picture is read
    /// and each picture download counts as failed.
    std::function<engine::SpritePtr(std::string_view)> decodePicture;
    /// Takes appName, the switches and the download limits from the settings file's values.
    void ApplySettings(const CrossPromoSettings& settings);

    // ---- what was fetched ----
    std::shared_ptr<InterModel> CurInterModel;
    std::shared_ptr<VideoModel> CurVideoModel;
    std::shared_ptr<BannerModel> CurBannerModel;
    std::shared_ptr<BannerVideoModel> CurBannerVideoModel;
    std::vector<BannerIconModel> bannerIconModelList;
    engine::Event<const std::vector<BannerIconModel>&> onDownloadDoneBannerIconAction;
    engine::Event<std::shared_ptr<const BannerModel>> onDownloadDoneBannerAction;
    /// The whole download run has finished.
    bool IsDownDone() const { return isDownDone_; }
    /// The parsed list: one list of app names per section.
    const CrossAppDic& CrossAppDictionary() const { return _crossAppDic; }
    /// The app picked for a kind ("" when none).
    std::string ChosenApp(CrossPromoType type) const;

    // ---- operations ----
    /// The download run, as a routine over frames; each flag: that view shows its promotion as
    /// soon as its record is bound.
    engine::Routine InitNewCrossPromotionManager(bool interShow, bool videoShow, bool bannerVideoShow);
    void ShowIntersitial();
    /// Waits up to `waitForDownloadTime` seconds (frame time) for an unfinished video record,
    /// then plays the video view when its record is complete.
    engine::Routine ShowVideo(float waitForDownloadTime);
    void ShowBannerVideo();
    void HideBannerVideo();
    void SetNewInter(IInterView* view, bool isShowNow);
    void SetNewVideo(IVideoView* view, bool isShowNow);
    void SetNewBannerVideo(IBannerVideoView* view);
    engine::Routine WaitForSetNewInter(IInterView* view, bool isShowNow);
    engine::Routine WaitForSetNewVideo(IVideoView* view, bool isShowNow);
    /// For video, banner_video or inter: the view lets go of its record (the player stopped,
    /// the pictures no longer drawn), then the manager forgets the view and the record.
    void ReleaseAssets(CrossPromoType crossPromoType);
    /// Cancels the downloads and ends the web worker (the program is ending); for good.
    void StopDownloads();

    /// The catalogue's state for the state dump (the "promo" field).
    nlohmann::json DumpState() const;

  private:
    /// Removes the parts of videos a killed run was receiving.
    void RemoveTornVideos();
    engine::Routine DownloadText(std::string url);
    engine::Routine DownloadSprite(std::string url);
    engine::Routine DownloadVideo(std::string url, std::string fileName);
    std::shared_ptr<KQ::Platform::WebRequest> Request(const std::string& url, uint64_t maxBytes,
                                                      const std::filesystem::path& toFile = {});
    void LogFail(const std::string& shownUrl, const KQ::Platform::WebRequest& request);
    std::string PickApp(CrossPromoType type);

    engine::Routine VideoStep(bool videoShow);
    engine::Routine InterStep(bool interShow);
    engine::Routine BannerStep();
    engine::Routine BannerVideoStep(bool bannerVideoShow);
    engine::Routine BannerIconStep();

    bool isDownDone_ = false;
    CrossAppDic _crossAppDic;
    std::map<CrossPromoType, std::string> chosen_;
    std::string _curDownloadString;
    engine::SpritePtr _curDownloadSprite;
    std::string _curDownloadFile;
    KQ::Platform::WebRequestOptions limits_;
    uint64_t maxTextBytes_ = 64 * 1024, maxPictureBytes_ = 4 * 1024 * 1024, maxVideoBytes_ = 8 * 1024 * 1024;
    std::vector<std::shared_ptr<KQ::Platform::WebRequest>> running_;
    std::unique_ptr<KQ::Platform::WebClient> web_;
    engine::Subscription dump_;
};

}  // namespace NewCrossPromotion
