/*
 * Builds the dialog from UI factory parts on its own canvas, which also carries the UpdateDialog
 * component. Both buttons lead to Answer, which takes the stored callback, destroys the canvas
 * object with everything on it, and then reports the choice to the caller.
 */
#include "services/UpdateDialog.h"

#include <utility>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace {

void Colour(tl::GameObject* o, tl::Color c) {
    if (auto* image = o->GetComponent<tl::Image>()) image->color = c;
}

// Finds the text on the object itself or on a direct child, looking no deeper; null when there is
// none, which the caller checks.
tl::Text* Label(tl::GameObject* o) {
    if (auto* t = o->GetComponent<tl::Text>()) return t;
    for (tl::Transform* child : o->transform().children()) {
        if (auto* t = child->gameObject()->GetComponent<tl::Text>()) return t;
    }
    return nullptr;
}

}  // namespace

UpdateDialog* UpdateDialog::Show(std::function<void(bool)> answered) {
    using tl::UiFactory;
    // Above every scene's own canvases.
    tl::GameObject* canvas = UiFactory::CreateCanvas("UpdateDialog", 900);
    // The start-up may change scenes while the question is open, and the canvas has to outlast
    // that.
    tl::DontDestroyOnLoad(canvas);
    Colour(UiFactory::CreatePanel("UpdateDialogDim", canvas), {0.0f, 0.0f, 0.0f, 0.6f});
    tl::GameObject* box = UiFactory::CreateImage("UpdateDialogBox", canvas, {0, 0}, {1100, 520});
    Colour(box, {0.12f, 0.15f, 0.21f, 1.0f});
    tl::GameObject* title = UiFactory::CreateText("UpdateDialogTitle", box, "New version", {0, 170}, {1000, 90}, 64);
    tl::GameObject* message = UiFactory::CreateText("UpdateDialogMessage", box, kMessage, {0, 40}, {1000, 140}, 44);
    for (tl::GameObject* o : {title, message}) {
        tl::Text* t = o->GetComponent<tl::Text>();
        t->alignment = tl::TextAnchor::MiddleCenter;
        t->color = {0.95f, 0.95f, 0.95f, 1.0f};
    }
    tl::GameObject* update = UiFactory::CreateButton("UpdateDialogUpdate", box, "Update", {-220, -150}, {360, 110});
    tl::GameObject* later = UiFactory::CreateButton("UpdateDialogLater", box, "Later", {220, -150}, {360, 110});
    Colour(update, {0.20f, 0.62f, 0.36f, 1.0f});
    Colour(later, {0.36f, 0.40f, 0.48f, 1.0f});
    for (tl::GameObject* b : {update, later}) {
        if (tl::Text* t = Label(b)) {
            t->fontSize = 48;
            t->color = {1, 1, 1, 1};
        }
    }
    auto* dialog = canvas->AddComponent<UpdateDialog>();
    // The callback is in place before the buttons get their listeners, so no click can find it
    // unset.
    dialog->answered_ = std::move(answered);
    update->GetComponent<tl::Button>()->onClick.AddListener([dialog](const std::string&) { dialog->Answer(true); });
    later->GetComponent<tl::Button>()->onClick.AddListener([dialog](const std::string&) { dialog->Answer(false); });
    tl::Log::Info(std::string("UpdateDialog: ") + kMessage);
    return dialog;
}

void UpdateDialog::Answer(bool update) {
    auto answered = std::move(answered_);
    if (!answered) return;  // one answer only
    tl::Log::Line("UpdateDialog: ", update ? "Update" : "Later");
    // The callback now lives in a local variable, so calling it after this line does not depend on
    // the component being destroyed.
    tl::Destroy(gameObject());
    answered(update);
}
