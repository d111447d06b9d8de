/*
 * Downloads the promotion list and then the record of each kind, and passes complete records to a
 * view or an event. InitNewCrossPromotionManager is the run: it fills _crossAppDic and awaits one
 * step routine after another. The download routines return nothing; each clears its _curDownload
 * field, then fills it on success, so a step must read the field right after its co_await and two
 * downloads of the same sort must not overlap. A view set before its record is complete is bound
 * by the step, a later one by the SetNew methods. isDownDone_ marks the end of the run, whether or
 * not downloads failed.
 */
#include "services/crosspromo/NewCrossPromotionManager.h"

#include <system_error>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "services/crosspromo/NewCrossPromotionUtil.h"

namespace NewCrossPromotion {

namespace {

using KQ::Platform::WebRequest;

constexpr const char* kFail = "Download Fail.., link: ";

// A missing picture becomes a JSON null, so the dump keeps the key and shows that the picture is
// absent.
nlohmann::json PictureState(const engine::SpritePtr& s) {
    if (!s) return nullptr;
    return {{"width", s->width}, {"height", s->height}};
}

}  // namespace

// Settings are applied here so that the limits and switches hold before the first run; a caller
// may still change the public fields before starting it.
NewCrossPromotionManager::NewCrossPromotionManager() : web_(std::make_unique<KQ::Platform::WebClient>()) {
    _crossAppDic = CrossPromoText::EmptySections();
    ApplySettings(NewCrossPromotionUtil::Settings());
    // the views write what they show under "promo.views" beside it
    dump_ = engine::StateDump::Add([this](nlohmann::json& out) { out["promo"].update(DumpState()); });
}

void NewCrossPromotionManager::RemoveTornVideos() {
    // a video is received into <name>.part<N> and renamed when whole: a run that was killed on
    // the way leaves a part, which nothing would ever read
    if (dataDir.empty()) return;
    std::error_code ec;
    // With the error code given, a folder that does not exist yet yields an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests only the start of the name: crossVideo.mp4.part3 matches,
        // while the finished crossVideo.mp4 does not and is kept.
        if ((name.rfind("crossVideo.mp4.part", 0) == 0 || name.rfind("bannerVideo.mp4.part", 0) == 0) &&
            entry.is_regular_file(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

void NewCrossPromotionManager::StopDownloads() {
    web_->Shutdown();
}

NewCrossPromotionManager::~NewCrossPromotionManager() {
    // requests still running are cancelled and the worker is joined before anything goes
    web_->Shutdown();
}

// New limits reach only requests made afterwards, because Request copies limits_ for each one.
void NewCrossPromotionManager::ApplySettings(const CrossPromoSettings& settings) {
    appName = settings.appName;
    downInter = settings.downInter;
    downVideo = settings.downVideo;
    downBanner = settings.downBanner;
    downBannerIcon = settings.downBannerIcon;
    downBannerVideo = settings.downBannerVideo;
    limits_.connectTimeoutSeconds = settings.connectTimeoutSeconds;
    limits_.totalTimeoutSeconds = settings.totalTimeoutSeconds;
    maxTextBytes_ = settings.maxTextBytes;
    maxPictureBytes_ = settings.maxPictureBytes;
    maxVideoBytes_ = settings.maxVideoBytes;
}

// Looks the kind up with find, so asking about a kind that was never picked adds no entry to
// chosen_.
std::string NewCrossPromotionManager::ChosenApp(CrossPromoType type) const {
    const auto it = chosen_.find(type);
    return it == chosen_.end() ? std::string() : it->second;
}

// Every download passes through here. The time stamp is added to the URL at this point, so callers
// pass the plain address; an empty toFile is the default for text and pictures, whose bytes are
// read from the result's body.
std::shared_ptr<WebRequest> NewCrossPromotionManager::Request(const std::string& url, uint64_t maxBytes,
                                                              const std::filesystem::path& toFile) {
    KQ::Platform::WebRequestOptions options = limits_;
    options.maxBytes = maxBytes;
    options.toFile = toFile;
    // Finished requests are dropped only when a new one starts, so running_ may hold finished ones
    // in between; DumpState filters them out for that reason.
    std::erase_if(running_, [](const auto& r) { return r->Done(); });
    auto request = web_->Get(url + NewCrossPromotionUtil::GetTimeStamp(), options);
    running_.push_back(request);
    return request;
}

// Writes two lines, the link as an error and the request's own reason as a warning.
void NewCrossPromotionManager::LogFail(const std::string& shownUrl, const WebRequest& request) {
    engine::Log::Error(kFail + shownUrl);
    engine::Log::Warning("[CrossPromo] " + request.Result().error);
}

// Leaves the body in _curDownloadString. After a failure the string is empty, and the run goes on:
// callers judge by the content, not by a return value.
engine::Routine NewCrossPromotionManager::DownloadText(std::string url) {
    // Cleared before the request, so a failed download cannot pass the previous file's text on as
    // its own.
    _curDownloadString.clear();
    auto request = Request(url, maxTextBytes_);
    // (a raw pointer: the request lives in this frame, and a lambda owning it in a co_await's
    // temporary is destroyed twice by the compiler)
    WebRequest* waiting = request.get();
    co_await engine::Until{[waiting] { return waiting->Done(); }};
    if (request->Result().ok)
        _curDownloadString = request->Result().body;
    else
        LogFail(url, *request);
}

// Leaves the decoded picture in _curDownloadSprite, or null when the request failed, no decoder is
// set or the bytes do not decode.
engine::Routine NewCrossPromotionManager::DownloadSprite(std::string url) {
    _curDownloadSprite = nullptr;
    auto request = Request(url, maxPictureBytes_);
    // (a raw pointer: the request lives in this frame, and a lambda owning it in a co_await's
    // temporary is destroyed twice by the compiler)
    WebRequest* waiting = request.get();
    co_await engine::Until{[waiting] { return waiting->Done(); }};
    if (request->Result().ok && decodePicture) _curDownloadSprite = decodePicture(request->Result().body);
    if (_curDownloadSprite) co_return;
    // The request succeeded but gave no picture, so there is no request error to report and
    // LogFail would have no reason to print.
    if (request->Result().ok) {
        engine::Log::Error(kFail + url);
        engine::Log::Warning("[CrossPromo] the picture does not decode");
    } else {
        LogFail(url, *request);
    }
}

// Receives the body into dataDir under fileName and leaves the full path in _curDownloadFile; an
// empty path tells the step that it failed. The name is fixed per kind, so the folder holds at
// most one finished video for each.
engine::Routine NewCrossPromotionManager::DownloadVideo(std::string url, std::string fileName) {
    _curDownloadFile.clear();
    const std::string stamp = NewCrossPromotionUtil::GetTimeStamp();
    if (dataDir.empty()) {
        engine::Log::Error(kFail + url + stamp);
        engine::Log::Warning("[CrossPromo] no data folder for the video");
        co_return;
    }
    std::error_code ec;
    // A folder that already exists is no error here, so this can run before every video.
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / fileName;
    auto request = Request(url, maxVideoBytes_, file);
    // (a raw pointer: the request lives in this frame, and a lambda owning it in a co_await's
    // temporary is destroyed twice by the compiler)
    WebRequest* waiting = request.get();
    co_await engine::Until{[waiting] { return waiting->Done(); }};
    if (request->Result().ok)
        _curDownloadFile = file.string();
    else
        LogFail(url + stamp, *request);
}

// The list of this kind must not be empty, since the result of PromoRange is used as an index
// without a check. InitNewCrossPromotionManager tests this before it starts a step.
std::string NewCrossPromotionManager::PickApp(CrossPromoType type) {
    const auto& apps = _crossAppDic[type];
    const std::string app =
        apps[static_cast<size_t>(engine::Random::PromoRange(0, static_cast<int>(apps.size())))];
    // Remembered for ChosenApp and the dump, which name the app behind each record.
    chosen_[type] = app;
    return app;
}

// Starts from empty lists and choices, so nothing picked in an earlier run is mistaken for a
// choice of this one. A failed download does not stop the run; it only leaves that record
// incomplete.
engine::Routine NewCrossPromotionManager::InitNewCrossPromotionManager(bool interShow, bool videoShow,
                                                                       bool bannerVideoShow) {
    // 1.
    isDownDone_ = false;
    _crossAppDic = CrossPromoText::EmptySections();
    chosen_.clear();
    // The default is written into the field itself, so the list URL, the parser and the dump all
    // use the same name.
    if (appName.empty()) appName = kProductName;
    RemoveTornVideos();
    if (NewCrossPromotionUtil::GetCurRegionBaseURL().empty()) {
        engine::Log::Info("[CrossPromo] no promotion endpoint is set: no promotions in this run");
        // Even a run without an endpoint counts as done; otherwise the WaitForSetNew routines
        // would wait forever.
        isDownDone_ = true;
        co_return;
    }
    // 2.
    co_await DownloadText(NewCrossPromotionUtil::GetPromoteListURL(appName));
    // Without a list the empty sections stay, each step below is skipped and the run still reaches
    // its end.
    if (!_curDownloadString.empty())
        _crossAppDic = CrossPromoText::ParsePromoteList(_curDownloadString, appName);
    // 3.
    engine::Log::Info("_crossAppDic. COUNT :" + std::to_string(_crossAppDic[CrossPromoType::video].size()));
    // 4. - 8.
    if (downVideo && !_crossAppDic[CrossPromoType::video].empty()) co_await VideoStep(videoShow);
    // A step needs both its switch and a non-empty list. The steps are awaited in turn because
    // they share the _curDownload fields.
    if (downInter && !_crossAppDic[CrossPromoType::inter].empty()) co_await InterStep(interShow);
    if (downBanner && !_crossAppDic[CrossPromoType::banner].empty()) co_await BannerStep();
    if (downBannerVideo && !_crossAppDic[CrossPromoType::banner_video].empty())
        co_await BannerVideoStep(bannerVideoShow);
    if (downBannerIcon && !_crossAppDic[CrossPromoType::banner_icon].empty()) co_await BannerIconStep();
    // 9.
    engine::Log::Info("Download Done");
    // Set last, after every step, so whoever waits for it finds the records as final as this run
    // makes them.
    isDownDone_ = true;
}

// Fills the record piece by piece and binds it only when IsDownDone accepts it. The video comes
// first because the record is useless without it.
engine::Routine NewCrossPromotionManager::VideoStep(bool videoShow) {
    auto model = std::make_shared<VideoModel>();
    // Published while still empty, so ShowVideo can see that a record is on its way and wait for
    // it.
    CurVideoModel = model;
    const std::string base =
        NewCrossPromotionUtil::GetResourceBaseAppURL(CrossPromoType::video, PickApp(CrossPromoType::video));
    co_await DownloadVideo(base + "content.mp4", "crossVideo.mp4");
    // Saves the three text downloads when the video failed; the run goes on with the next kind.
    if (_curDownloadFile.empty()) co_return;
    model->videoPath = _curDownloadFile;
    co_await DownloadText(base + "app_name.txt");
    model->appName = CrossPromoText::CleanAppName(_curDownloadString);
    co_await DownloadText(base + "play_color.txt");
    model->playColorCode = CrossPromoText::CleanColorCode(_curDownloadString);
    co_await DownloadText(base + "app_link.txt");
    CrossPromoText::ParseAppLink(_curDownloadString, model->andLink, model->iosLink);
    // The record may have been released or replaced during the downloads. Comparing the pointers
    // keeps a view set since then from getting the old one.
    if (model->IsDownDone() && crossVideo && CurVideoModel == model)
        crossVideo->BindResources(model, videoShow);
}

// Works like VideoStep, but a failed picture does not end it early: the texts are still fetched,
// and IsDownDone decides at the end.
engine::Routine NewCrossPromotionManager::InterStep(bool interShow) {
    auto model = std::make_shared<InterModel>();
    CurInterModel = model;
    engine::Log::Info("interAppList: " + std::to_string(_crossAppDic[CrossPromoType::inter].size()));
    const std::string base =
        NewCrossPromotionUtil::GetResourceBaseAppURL(CrossPromoType::inter, PickApp(CrossPromoType::inter));
    co_await DownloadSprite(base + "content.png");
    model->content = _curDownloadSprite;
    co_await DownloadText(base + "app_name.txt");
    model->appName = CrossPromoText::CleanAppName(_curDownloadString);
    co_await DownloadText(base + "play_color.txt");
    model->playColorCode = CrossPromoText::CleanColorCode(_curDownloadString);
    co_await DownloadText(base + "app_link.txt");
    CrossPromoText::ParseAppLink(_curDownloadString, model->andLink, model->iosLink);
    if (model->IsDownDone() && crossIntersitial && CurInterModel == model)
        crossIntersitial->BindResources(model, interShow);
}

// This kind has no view pointer in the manager: the complete record goes to the subscribers of
// onDownloadDoneBannerAction, and nothing is sent for an incomplete one.
engine::Routine NewCrossPromotionManager::BannerStep() {
    auto model = std::make_shared<BannerModel>();
    CurBannerModel = model;
    const std::string base =
        NewCrossPromotionUtil::GetResourceBaseAppURL(CrossPromoType::banner, PickApp(CrossPromoType::banner));
    co_await DownloadSprite(base + "app_icon.png");
    model->appIcon = _curDownloadSprite;
    co_await DownloadSprite(base + "banner_bg.png");
    model->bannerBg = _curDownloadSprite;
    co_await DownloadText(base + "app_link.txt");
    CrossPromoText::ParseAppLink(_curDownloadString, model->andLink, model->iosLink);
    if (model->IsDownDone()) onDownloadDoneBannerAction.Invoke(model);
}

// Follows VideoStep without a button colour and under a file name of its own, so the two videos do
// not overwrite each other.
engine::Routine NewCrossPromotionManager::BannerVideoStep(bool bannerVideoShow) {
    auto model = std::make_shared<BannerVideoModel>();
    CurBannerVideoModel = model;
    const std::string base = NewCrossPromotionUtil::GetResourceBaseAppURL(
        CrossPromoType::banner_video, PickApp(CrossPromoType::banner_video));
    co_await DownloadVideo(base + "content.mp4", "bannerVideo.mp4");
    if (_curDownloadFile.empty()) co_return;
    model->videoPath = _curDownloadFile;
    co_await DownloadText(base + "app_name.txt");
    model->appName = CrossPromoText::CleanAppName(_curDownloadString);
    co_await DownloadText(base + "app_link.txt");
    CrossPromoText::ParseAppLink(_curDownloadString, model->andLink, model->iosLink);
    if (model->IsDownDone() && bannerVideo && CurBannerVideoModel == model)
        bannerVideo->BindResources(model, bannerVideoShow);
}

// The only step that takes every app of its list instead of picking one, so it makes no entry in
// chosen_.
engine::Routine NewCrossPromotionManager::BannerIconStep() {
    bannerIconModelList.clear();
    // A copy, because the loop suspends at each download and must not depend on _crossAppDic
    // staying unchanged meanwhile.
    const std::vector<std::string> apps = _crossAppDic[CrossPromoType::banner_icon];
    for (const std::string& app : apps) {
        BannerIconModel model;
        const std::string base =
            NewCrossPromotionUtil::GetResourceBaseAppURL(CrossPromoType::banner_icon, app);
        co_await DownloadSprite(base + "app_icon.png");
        model.appIcon = _curDownloadSprite;
        co_await DownloadText(base + "app_name.txt");
        model.appName = CrossPromoText::CleanAppName(_curDownloadString);
        co_await DownloadText(base + "app_link.txt");
        CrossPromoText::ParseAppLink(_curDownloadString, model.andLink, model.iosLink);
        // An incomplete icon is left out and the loop goes on: of three apps with one failed
        // picture, two can still be listed.
        if (model.IsAllDownloadDone()) bannerIconModelList.push_back(std::move(model));
    }
    // Sent once after the loop, even when the list is empty, so subscribers also learn that there
    // are no icons.
    onDownloadDoneBannerIconAction.Invoke(bannerIconModelList);
}

// Does not wait: a call before the record is complete, or without a view, does nothing and is not
// made up for later.
void NewCrossPromotionManager::ShowIntersitial() {
    if (CurInterModel && CurInterModel->IsDownDone() && crossIntersitial) crossIntersitial->ShowIntersitial();
}

// A time of 0 or less skips the wait and checks the record at once. The routine ends after
// starting PlayVideo and does not wait for the view to appear.
engine::Routine NewCrossPromotionManager::ShowVideo(float waitForDownloadTime) {
    float waited = 0;
    if (waitForDownloadTime > 0) {
        // Reads CurVideoModel anew each frame, so releasing the record ends the wait. With a limit
        // of 1 and frames of 0.25 seconds it gives up after four frames.
        while (CurVideoModel && !CurVideoModel->IsDownDone() && waited < waitForDownloadTime) {
            co_await engine::NextFrame{};
            waited += engine::Time::DeltaTime();
        }
    }
    if (CurVideoModel && CurVideoModel->IsDownDone() && crossVideo)
        StartCo(crossVideo->PlayVideo(true), "PlayVideo");
}

// Starts the view's own PlayVideo routine, which may still have to wait for its player; the check
// here covers only the record.
void NewCrossPromotionManager::ShowBannerVideo() {
    if (CurBannerVideoModel && CurBannerVideoModel->IsDownDone() && bannerVideo)
        StartCo(bannerVideo->PlayVideo(true), "PlayBannerVideo");
}

void NewCrossPromotionManager::HideBannerVideo() {
    if (bannerVideo) bannerVideo->HideBanner();
}

// A null view is ignored, so this cannot remove a view; ReleaseAssets does that. If the record is
// not complete yet, only the pointer is stored and InterStep binds it later, with the interShow
// flag of the run instead of isShowNow.
void NewCrossPromotionManager::SetNewInter(IInterView* view, bool isShowNow) {
    if (!view) return;
    crossIntersitial = view;
    if (CurInterModel && CurInterModel->IsDownDone()) view->BindResources(CurInterModel, isShowNow);
}

// Same rule as SetNewInter: a complete record is bound at once, an unfinished one by VideoStep
// with its videoShow flag.
void NewCrossPromotionManager::SetNewVideo(IVideoView* view, bool isShowNow) {
    if (!view) return;
    crossVideo = view;
    if (CurVideoModel && CurVideoModel->IsDownDone()) view->BindResources(CurVideoModel, isShowNow);
}

// Binds with false, so setting the view does not show the banner; ShowBannerVideo does.
void NewCrossPromotionManager::SetNewBannerVideo(IBannerVideoView* view) {
    if (!view) return;
    bannerVideo = view;
    if (CurBannerVideoModel && CurBannerVideoModel->IsDownDone())
        view->BindResources(CurBannerVideoModel, false);
}

// Waits for the whole run, not just for this record. The view is held as a raw pointer, so it has
// to stay alive until the wait is over.
engine::Routine NewCrossPromotionManager::WaitForSetNewInter(IInterView* view, bool isShowNow) {
    co_await engine::Until{[this] { return isDownDone_; }};
    SetNewInter(view, isShowNow);
}

engine::Routine NewCrossPromotionManager::WaitForSetNewVideo(IVideoView* view, bool isShowNow) {
    co_await engine::Until{[this] { return isDownDone_; }};
    SetNewVideo(view, isShowNow);
}

// Resetting the record also affects a step that is still downloading: its pointer comparison
// fails, so it finishes without binding. A view must be set again before that kind can be shown.
void NewCrossPromotionManager::ReleaseAssets(CrossPromoType crossPromoType) {
    // the view lets go first, so nothing draws or plays what is freed below
    switch (crossPromoType) {
        case CrossPromoType::video:
            if (crossVideo) crossVideo->ReleaseResources();
            crossVideo = nullptr;
            CurVideoModel.reset();
            break;
        case CrossPromoType::banner_video:
            if (bannerVideo) bannerVideo->ReleaseResources();
            bannerVideo = nullptr;
            CurBannerVideoModel.reset();
            break;
        case CrossPromoType::inter:
            if (crossIntersitial) crossIntersitial->ReleaseResources();
            crossIntersitial = nullptr;
            CurInterModel.reset();
            break;
        // The banner and banner_icon kinds have no view here, so a call for them changes nothing.
        default:
            break;
    }
    // pictures are shared and go with their last holder; nothing else to hand back
}

// Kinds without a record are left out of "kinds", while an unfinished record appears with complete
// false, which tells "never started" from "still missing something".
nlohmann::json NewCrossPromotionManager::DumpState() const {
    nlohmann::json out;
    out["isDownDone"] = isDownDone_;
    out["appName"] = appName;
    nlohmann::json lists = nlohmann::json::object();
    for (const auto& [type, apps] : _crossAppDic) lists[std::string(CrossPromoTypeName(type))] = apps;
    out["lists"] = lists;
    nlohmann::json kinds = nlohmann::json::object();
    // An empty name becomes null, so the dump separates "nothing picked" from a real app.
    auto chosen = [this](CrossPromoType t) -> nlohmann::json {
        const std::string app = ChosenApp(t);
        return app.empty() ? nlohmann::json(nullptr) : nlohmann::json(app);
    };
    if (CurInterModel) {
        const auto& m = *CurInterModel;
        kinds["inter"] = {{"app", chosen(CrossPromoType::inter)},
                          {"content", PictureState(m.content)},
                          {"appName", m.appName},
                          {"playColorCode", m.playColorCode},
                          {"andLink", m.andLink},
                          {"iosLink", m.iosLink},
                          {"complete", m.IsDownDone()},
                          {"bound", crossIntersitial != nullptr && m.IsDownDone()}};
    }
    if (CurVideoModel) {
        const auto& m = *CurVideoModel;
        kinds["video"] = {{"app", chosen(CrossPromoType::video)},
                          {"videoPath", m.videoPath},
                          {"appName", m.appName},
                          {"playColorCode", m.playColorCode},
                          {"andLink", m.andLink},
                          {"iosLink", m.iosLink},
                          {"complete", m.IsDownDone()},
                          {"bound", crossVideo != nullptr && m.IsDownDone()}};
    }
    if (CurBannerModel) {
        const auto& m = *CurBannerModel;
        kinds["banner"] = {{"app", chosen(CrossPromoType::banner)},
                           {"appIcon", PictureState(m.appIcon)},
                           {"bannerBg", PictureState(m.bannerBg)},
                           {"andLink", m.andLink},
                           {"iosLink", m.iosLink},
                           {"complete", m.IsDownDone()}};
    }
    if (CurBannerVideoModel) {
        const auto& m = *CurBannerVideoModel;
        kinds["banner_video"] = {{"app", chosen(CrossPromoType::banner_video)},
                                 {"videoPath", m.videoPath},
                                 {"appName", m.appName},
                                 {"andLink", m.andLink},
                                 {"iosLink", m.iosLink},
                                 {"complete", m.IsDownDone()},
                                 {"bound", bannerVideo != nullptr && m.IsDownDone()}};
    }
    out["kinds"] = kinds;
    nlohmann::json icons = nlohmann::json::array();
    for (const auto& m : bannerIconModelList)
        icons.push_back({{"appIcon", PictureState(m.appIcon)},
                         {"appName", m.appName},
                         {"andLink", m.andLink},
                         {"iosLink", m.iosLink}});
    out["bannerIcons"] = icons;
    nlohmann::json downloads = nlohmann::json::array();
    // running_ can still hold finished requests, so only those under way are listed.
    for (const auto& r : running_)
        if (!r->Done()) downloads.push_back(r->Url());
    out["downloads"] = downloads;
    return out;
}

}  // namespace NewCrossPromotion
