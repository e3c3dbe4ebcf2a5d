/*
 * Decides between the promoted-game panel and the native exit question, then carries out the
 * player's choice. Open shows the panel and registers cancleQuit as the back action, and
 * cancleQuit undoes both, so the two must stay in step. The native question takes no back entry,
 * since that path returns before the push.
 */
#include "services/promo/ExitGamePage.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Image.h"
#include "progress/GameDataHandler.h"
#include "services/BaseData.h"
#include "services/SliderMenuAdHandler.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/promo/PromoPictures.h"
#include "services/promo/PromoSettings.h"

void ExitGamePage::Awake() {
    SetInstance(this);
    // The bridge raises this when the back key at the top level should open the exit page.
    VelmoraLibHandler_Velmora::ExitPage.Connect(this, [this] {
        if (SliderMenuAdHandler* slider = SliderMenuAdHandler::Instance()) slider->ShowMoreGamesSideOff();
        Open();
    });
}

bool ExitGamePage::Shown() const {
    const tl::GameObject* panel = Panel.get();
    return panel && panel->activeSelf();
}

void ExitGamePage::Open() {
    if (Shown()) return;
    const std::filesystem::path file = PromoPictures::ExitGameFile();
    // PanelBuilder runs when the picture is usable and Panel is still unset. Panel is tested again
    // at the end because a builder may answer true without having set it.
    if (!PromoPictures::Usable(file) || !(Panel || (PanelBuilder && PanelBuilder(*this))) || !Panel) {
        // No promoted game to show: the player still gets the question, as the phone asks it.
        using Bridge = VelmoraLibHandler_Velmora;
        if (Bridge* bridge = Bridge::Instance())
            bridge->ShowAlertDialog(Bridge::Text(Bridge::kExitQuestion), Bridge::Text("Yes"), Bridge::Text("No"),
                                    NativeDialogType::EXITPAGE);
        return;
    }
    if (tl::Image* picture = exitTexture.get()) picture->sprite = PromoPictures::Sprite(file);
    Panel->SetActive(true);
    // The action holds a Ref and checks it when it runs, so the stack entry does not depend on a
    // raw pointer to this page.
    back_.Push([self = tl::Ref<ExitGamePage>(this)] {
        if (ExitGamePage* page = self.get()) page->cancleQuit();
    });
}

void ExitGamePage::onExitPage() {
    tl::Log::Info("Exit: the player leaves the game");
    // CheckInItSave has to come before the quit request, while the game is still running.
    if (GameDataHandler* data = GameDataHandler::Instance()) data->CheckInItSave();
    tl::Engine::Get().RequestQuit();
}

void ExitGamePage::cancleQuit() {
    back_.Pop();
    if (tl::GameObject* panel = Panel.get()) panel->SetActive(false);
    if (SliderMenuAdHandler* slider = SliderMenuAdHandler::Instance()) slider->ShowMenuAdIcon();
}

void ExitGamePage::openExitgameURL() {
    const BaseData* base = PromoSettings::Base();
    if (base) PromoSettings::OpenPromotedGame(base->ExitGame.gamePackage);
}
