#pragma once
// A one-line message that fades in, stays for a while (or until skipped) and fades out. A new
// message replaces the one showing at once, with its own text and a fresh duration.
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/base/CanvasRootObject.h"
#include "ui/goods/InfoToastType.h"

namespace KQ::UI {

class InfoToast : public KQ::Base::CanvasRootObject {
  public:
    explicit InfoToast(std::string name = "InfoToast");

    /// The toast: a dark rounded band with the message in white. It never takes the pointer.
    static std::unique_ptr<InfoToast> Create();

    /// What each kind shows: its term, its local position (none: where it is) and its time.
    struct ToastKind {
        std::string term;
        std::optional<engine::Vec2> position;
        float lifeTime;
    };
    /// Any other value gives an empty term for 2 s.
    static ToastKind KindOf(InfoToastType type);
    /// The English text of a localization term from resources "Loc/en", or the term itself when
    /// the file or the term is missing (with a warning).
    static std::string TermText(const std::string& term);

    /// Base; stops a running toast and hides at once.
    void Init() override;
    /// Replaces a running toast with this one; its routine is kept in _showingRoutine.
    void ShowInfoToast(InfoToastType infoToastType);
    /// The toast as a routine, for callers that keep the handle themselves.
    engine::Routine ShowInfoToastRoutine(InfoToastType infoToastType);
    /// The shown toast fades out at the next frame ("SKIP TOAST").
    void SkipToast();
    /// Fades out over 0.3 s.
    void HideToast();

    /// Layout: the message.
    engine::Text* descLocalize = nullptr;
    /// The term the message shows.
    const std::string& DescTerm() const { return descTerm; }
    bool isShowing = false;
    /// The kind on screen, or nothing.
    std::optional<InfoToastType> ShownType() const;
    bool IsRoutineRunning() const { return _showingRoutine.IsRunning(); }

  private:
    engine::Routine ShowToast(float lifeTime);
    void FadeTo(float alpha, float time);

    std::string descTerm;
    std::optional<InfoToastType> currType;
    engine::CoHandle _showingRoutine;
    engine::Tween fadeTween_;
    engine::Tween punchTween_;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::UI
