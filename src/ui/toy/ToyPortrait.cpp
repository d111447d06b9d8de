/*
 * Builds a toy's portrait as a fixed tree of images and switches them on and off to match a block
 * count. Create makes the nodes, PreInit finds them again by position and name, and Init and
 * UpdatePortrait turn a count into a number of pieces through GetActiveIdx. Init, UpdatePortrait
 * and SetLock start from DisableAll, so nothing of an earlier look stays visible under the new
 * one. PreInit has to run before Init, which works through the rectangle pointer stored there.
 */
#include "ui/toy/ToyPortrait.h"

#include <algorithm>
#include <string>

#include "engine/SpriteCanvas.h"
#include "engine/Tween.h"
#include "services/effects/EffectManager.h"
#include "ui/toy/ToyArtwork.h"
#include "ui/toy/ToyPool.h"

namespace KQ::UI {

namespace {

engine::Image* FillingImage(engine::Node& parent, const std::string& name, engine::SpritePtr sprite) {
    auto* img = parent.AddChild<engine::Image>(name, std::move(sprite));
    img->StretchToParent();
    img->SetRaycastTarget(false);
    return img;
}

// The toy that sits off centre in its picture and is nudged to the left in the slots.
constexpr int32_t kNudgedToy = 15;

}  // namespace

// The order of the children is a contract with PreInit: the frame goes in first, the whole picture
// last, and nothing but pieces between them. The padlock hangs under the whole picture, so it is
// not counted as a piece.
std::unique_ptr<ToyPortrait> ToyPortrait::Create(const KQ::Sdb::ToyCollectionData& toy) {
    auto portrait = std::make_unique<ToyPortrait>("ToyPortrait");
    portrait->SetSizeDelta({kSize, kSize});
    const auto art = ToyArtwork::Get(toy.toyName, toy.totalPieceCount);
    FillingImage(*portrait, "Frame", art->frame);
    for (size_t i = 0; i < art->pieces.size(); ++i) {
        const ToyPiece& p = art->pieces[i];
        auto* img = portrait->AddChild<engine::Image>("Piece" + std::to_string(i), p.sprite);
        img->SetAnchors(p.anchorMin, p.anchorMax);
        img->SetPivot({0.5f, 0.5f});
        // With a zero size delta the piece fills exactly the rectangle between its anchors, and
        // the centre pivot lets the reveal grow from its middle.
        img->SetSizeDelta({0, 0});
        img->SetAnchoredPosition({0, 0});
        img->SetRaycastTarget(false);
    }
    auto* full = FillingImage(*portrait, "Full", art->full);
    // the padlock of the locked look: a dark badge in the middle of the picture
    auto* lock =
        full->AddChild<engine::Image>("Lock", engine::SpriteCanvas::Circle(128, engine::Color::White()));
    lock->SetColor(engine::Color::Hex(0x2B2F4A, 0.92f));
    lock->SetSizeDelta({kSize * 0.36f, kSize * 0.36f});
    lock->SetRaycastTarget(false);
    auto* icon = lock->AddChild<engine::Image>(
        "LockIcon", engine::SpriteCanvas::Icon("lock", 96, engine::Color::White()));
    icon->SetSizeDelta({kSize * 0.22f, kSize * 0.22f});
    icon->SetAnchoredPosition({0, kSize * 0.008f});
    icon->SetRaycastTarget(false);
    lock->SetActive(false);
    return portrait;
}

void ToyPortrait::PreInit(ToyPool* pool) {
    KQObject::PreInit();
    _pool = pool;
    _rectTrs = this;
    _pieces.clear();
    // The loop below compares i + 1 with n because n - 1 would wrap round to a huge size_t for a
    // portrait without children.
    const size_t n = ChildCount();
    // every child but the first and the last is a piece
    for (size_t i = 1; i + 1 < n; ++i)
        if (auto* img = dynamic_cast<engine::Image*>(Child(i))) _pieces.push_back(img);
    _fullImage = GetChildOrNull<engine::Image>("Full");
    _frameImage = n > 0 ? dynamic_cast<engine::Image*>(Child(0)) : nullptr;
    _lockImage = _fullImage ? _fullImage->GetChildOrNull<engine::Image>("Lock") : nullptr;
}

void ToyPortrait::Init(engine::Node* toyPortraitRoot, PortraitType portraitType, int32_t curCount,
                       int32_t maxCount, int32_t toyId, InitType initType) {
    KQObject::Init();
    _maxCount = maxCount;
    SetParent(toyPortraitRoot, false);
    SetActive(true);
    const engine::Vec2 a =
        portraitType == PortraitType::BottomAnchor ? engine::Vec2{0.5f, 0} : engine::Vec2{0.5f, 0.5f};
    _rectTrs->SetAnchors(a, a);
    _rectTrs->SetPivot(a);
    _rectTrs->SetAnchoredPosition({0, 0});
    _rectTrs->SetLocalScale({1, 1, 1});
    _rectTrs->SetLocalRotationZ(0);
    float x = 0;
    if (toyId == kNudgedToy) x = initType == InitType::DetailPopup ? -20.f : -10.f;
    // Only x is replaced; y and z stay as the anchoring left them, so this step has to follow the
    // anchor, pivot and position calls.
    const engine::Vec3 lp = _rectTrs->LocalPosition();
    _rectTrs->SetLocalPosition({x, lp.y, lp.z});

    DisableAll();
    if (curCount == maxCount) {
        if (_fullImage) _fullImage->SetActive(true);
        return;
    }
    const int32_t n = GetActiveIdx(curCount, maxCount);
    for (int32_t i = 0; i < n; ++i) _pieces[size_t(i)]->SetActive(true);
    if (n > 0) _activatedIdx = n - 1;
}

void ToyPortrait::UpdatePortrait(const KQ::ToyData& curToyData, bool forceScale) {
    UpdatePortrait(curToyData.curBlockCount, forceScale);
}

void ToyPortrait::UpdatePortrait(int32_t curBlockCount, bool forceScale) {
    DisableAll();
    const int32_t n = GetActiveIdx(curBlockCount, _maxCount);
    // A complete toy pops in its last piece only and shows the whole picture at once; with
    // forceScale it goes through the loop below instead, which leaves the whole picture hidden.
    if (curBlockCount == _maxCount && !forceScale) {
        for (auto* p : _pieces) p->SetActive(true);
        if (!_pieces.empty()) {
            EffectPiece(_pieces.back());
            _activatedIdx = static_cast<int32_t>(_pieces.size()) - 1;
        }
        if (_fullImage) _fullImage->SetActive(true);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        engine::Image* piece = _pieces[size_t(i)];
        piece->SetActive(true);
        // _activatedIdx is the highest piece already revealed. With 2 pieces out it is 1, so a
        // count worth 4 pieces pops in indices 2 and 3 while 0 and 1 simply appear. A single shown
        // piece plays its reveal on each update.
        if (n == 1 || i > _activatedIdx) {
            EffectPiece(piece);
            _activatedIdx = i;
        }
    }
}

void ToyPortrait::SetLock() {
    DisableAll();
    if (!_fullImage) return;
    _fullImage->SetActive(true);
    _fullImage->SetAlpha(0.2f);
    if (_lockImage) _lockImage->SetActive(true);
}

// Leaves _activatedIdx as it is, because UpdatePortrait calls this first and then still needs to
// know which pieces were out before.
void ToyPortrait::DisableAll() {
    if (_fullImage) {
        _fullImage->SetAlpha(1);
        _fullImage->SetActive(false);
    }
    if (_lockImage) _lockImage->SetActive(false);
    for (auto* p : _pieces) {
        engine::Tweens::KillAll(p, true);  // a reveal cut short ends at full size
        p->SetLocalScale({1, 1, 1});
        p->SetActive(false);
    }
}

// With 5 pieces, 5 of 10 blocks give 25 / 10 = 2 remainder 5, an exact half, and the even 2 stays;
// 7 of 10 give 35 / 10 = 3 remainder 5, and the odd 3 goes up to 4. A maximum of zero or less
// gives 0, which also avoids the division by zero.
int32_t ToyPortrait::GetActiveIdx(int32_t curCount, int32_t maxCount) const {
    const int64_t pieces = static_cast<int64_t>(_pieces.size());
    if (maxCount <= 0) return 0;
    // The clamp keeps the result between 0 and the number of pieces, so callers can index _pieces
    // with it unchecked.
    const int64_t cur = std::clamp<int64_t>(curCount, 0, maxCount);
    // cur / max × pieces, rounded to the nearest whole number, halves to even, in whole numbers
    const int64_t num = cur * pieces, den = maxCount;
    int64_t whole = num / den;
    const int64_t twiceRem = 2 * (num % den);
    if (twiceRem > den || (twiceRem == den && whole % 2 == 1)) ++whole;
    return static_cast<int32_t>(whole);
}

void ToyPortrait::Release() {
    KQObject::Release();
    if (_pool) _pool->ReturnToy(this);
}

void ToyPortrait::EffectPiece(engine::Image* piece, const std::function<void()>& onComplete) {
    piece->SetActive(true);
    // A running reveal is dropped where it stands, since the scale restarts from zero on the next
    // line.
    engine::Tweens::KillAll(piece);
    piece->SetLocalScale({0, 0, 1});
    engine::Tweens::Scale(piece, 1.f, 0.5f).SetEase(engine::Ease::OutBack, 8).SetTarget(piece);
    KQ::EffectManager::Instance()->FireEffect(KQ::EffectType::Piece_Effect, piece->Position().XY());
    if (onComplete) onComplete();
}

}  // namespace KQ::UI
