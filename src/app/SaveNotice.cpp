/*
 * Builds a warning strip once, then keeps it in step with the state of saving. Install makes the
 * canvas, texts and component and leaves the canvas disabled. From then on Update polls
 * SaveStatus, asks PlayerPrefs to save again at intervals while a problem lasts, and calls Refresh
 * when the revision differs from the one last shown. Refresh then switches the canvas on or off.
 */
#include "app/SaveNotice.h"

#include "localization/LanguageHandler.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SaveStatus.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "widgets/DeviceResolution.h"

namespace {

using tl::Color;

// Above every canvas of the game's scenes, pop-ups included.
constexpr int kSortingOrder = 32000;
constexpr Color kPanel{0.07f, 0.09f, 0.13f, 0.86f};
constexpr Color kWarning{0.98f, 0.72f, 0.18f, 1.0f};
constexpr Color kLabel{0.94f, 0.95f, 0.97f, 1.0f};

tl::Text* Label(const char* name, tl::GameObject* parent, glm::vec2 position, glm::vec2 size, int fontSize,
                Color color) {
    auto* t = tl::UiFactory::CreateText(name, parent, "", position, size, fontSize)->GetComponent<tl::Text>();
    t->color = color;
    t->raycastTarget = false;
    return t;
}

}  // namespace

// A repeated call gives back the component already there, so no second strip is built; an object
// of that name without the component does not count.
SaveNotice* SaveNotice::Install() {
    if (tl::GameObject* live = tl::GameObject::Find(kObjectName)) {
        if (auto* notice = live->GetComponent<SaveNotice>()) return notice;
    }
    SaveNotice* notice = nullptr;
    {
        tl::Engine::Batch batch;
        tl::GameObject* root = tl::UiFactory::CreateCanvas(kObjectName, kSortingOrder, {1920.0f, 1080.0f}, 0.0f);
        root->AddComponent<DeviceResolution>();
        // Under the clock, clear of the speed and experience panels in the corners.
        tl::GameObject* strip = tl::UiFactory::CreateImage("SaveNoticePanel", root, {0, 0}, {1040, 96});
        auto* rect = tl::RectTransform::Of(strip);
        rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->SetAnchoredPosition({0, -180});
        auto* panel = strip->GetComponent<tl::Image>();
        panel->color = kPanel;
        panel->raycastTarget = false;
        notice = root->AddComponent<SaveNotice>();
        notice->canvas_ = root->GetComponent<tl::Canvas>();
        notice->title_ = Label(kTitleName, strip, {0, 19}, {1000, 44}, 34, kWarning);
        notice->detail_ = Label(kDetailName, strip, {0, -23}, {1000, 34}, 24, kLabel);
        notice->canvas_->SetEnabled(false);
    }
    tl::DontDestroyOnLoad(notice->gameObject());
    return notice;
}

void SaveNotice::Update() {
    const auto problem = tl::SaveStatus::Current();
    // retryAt_ starts at 0, so the first attempt runs in the first update that sees a problem.
    // Seen at 12 s, the next one waits until 17 s.
    if (problem && tl::Time::realtimeSinceStartup() >= retryAt_) {
        retryAt_ = tl::Time::realtimeSinceStartup() + kRetrySeconds;
        tl::PlayerPrefs::Save();
    }
    // Compared after the save above, so a change it makes to the status shows in this same update.
    if (tl::SaveStatus::Revision() != shown_) Refresh();
}

void SaveNotice::Refresh() {
    shown_ = tl::SaveStatus::Revision();
    const auto problem = tl::SaveStatus::Current();
    // The texts are set only for a problem; once it is gone the old ones stay on the disabled
    // canvas.
    if (problem) {
        title_->text = LanguageHandler::Format("Progress cannot be saved: {0}",
                                               {LanguageHandler::GetCurrentLanguageText(tl::SaveStatus::Describe(problem->cause))});
        detail_->text = LanguageHandler::GetCurrentLanguageText(
            "What you earn is kept until the game closes, and saved as soon as the folder can be written.");
    }
    canvas_->SetEnabled(problem.has_value());
}
