/*
 * Builds the train selection scene in one pass: the row of trains on their plinths, the camera
 * that looks at them, and the buttons and cards over it. Build creates the handler first, then
 * fills its lists and fields as the parts come into being, and the buttons send their names to its
 * OnClick. The lists of trains, prices, info cards and price tags all run in train order, so one
 * index must mean the same train in each of them. Which card or button is on show is left to the
 * handler.
 */
#include "scenes/menus/TrainSelectionScene.h"

#include <string>

#include "core/GlobalVariables.h"
#include "localization/LanguageHandler.h"
#include "menus/SelectionTrainScript.h"
#include "menus/TrainSelectionCamera.h"
#include "menus/TrainSelectionHandler.h"
#include "models/SkyModel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "progress/GameManager.h"
#include "scenes/menus/MenuSceneParts.h"
#include "train/TrainManager.h"

namespace tl {
namespace {

// What each offered train costs, by train index; the first is the player's from the start.
const int kPrices[] = {0, 1500, 3000, 5000, 8000, 12000, 16000, 20000, 25000, 30000};
// Distance between neighbouring trains along x. The floor, the plinths and the stands all use it,
// so they stay in line when it changes.
constexpr float kTrainSpacing = 30.0f;

void Floor(GameObject* parent, int trains) {
    GameObject* floor = GameObject::Create("ShowroomFloor", parent);
    MeshBuilder b;
    // Wide enough that its edges stay out of every view of the row.
    const float length = static_cast<float>(trains) * kTrainSpacing + 300.0f;
    // For 10 trains the length is 600 and the centre 150, so the floor runs from -150 to 450 while
    // the trains stand from 0 to 270. Its top lies at height 0.
    b.AddBox({length * 0.5f - 150.0f, -0.15f, -30.0f}, {length, 0.3f, 300.0f});
    floor->AddComponent<MeshRenderer>(b.Build("ShowroomFloor"), Material::Make("ShowroomFloor", {0.42f, 0.44f, 0.47f, 1.0f}));
    for (int i = 0; i < trains; ++i) {
        GameObject* plinth = GameObject::Create("Plinth" + std::to_string(i + 1), parent);
        MeshBuilder p;
        // Reaches from -0.05 to 0.15 in height: the foot is sunk into the floor, and the top is
        // the height at which ShowTrain puts its stands.
        p.AddBox({static_cast<float>(i) * kTrainSpacing, 0.05f, -30.0f}, {5.0f, 0.2f, 110.0f});
        plinth->AddComponent<MeshRenderer>(p.Build("Plinth"), Material::Make("Plinth", {0.2f, 0.22f, 0.26f, 1.0f}));
    }
}

SelectionTrainScript* ShowTrain(int index, GameObject* parent) {
    GameObject* stand = GameObject::Create("SelectionTrain" + std::to_string(index + 1), parent);
    stand->transform().SetPosition({static_cast<float>(index) * kTrainSpacing, 0.15f, 0.0f});
    // If the template gives no train, the stand, its camera points and its script are still made,
    // so the indexes of the trains after it do not shift.
    if (GameObject* train = Templates::Instantiate(TrainManager::TemplateName(index), stand)) {
        train->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        // A showroom train stands still: nothing of its driving may move it.
        for (Rigidbody* body : train->GetComponentsInChildren<Rigidbody>(true)) body->isKinematic = true;
    }
    // Both points are children of the stand and so move with it: every train is seen from the same
    // side and distance.
    GameObject* anchor = GameObject::Create("TrainFrontViewCameraPos", stand);
    anchor->transform().SetLocalPosition({-13.0f, 4.2f, 15.0f});
    GameObject* target = GameObject::Create("TrainEngineTarget", stand);
    target->transform().SetLocalPosition({0.0f, 1.4f, -7.0f});
    auto* script = stand->AddComponent<SelectionTrainScript>();
    script->TrainFrontViewCameraPos = anchor;
    script->TrainEngineTarget = target;
    return script;
}

void Build() {
    // Comes before the handler and the rest of the scene, so that the manager is there for
    // whatever they ask of it.
    GameManager::EnsureCreated();
    SkyModel::Apply(SkyModel::ClearDay());
    const int trains = GlobalVariables::iTotalTrainsAvalaiable;
    const std::vector<TrainDescription> described = MenuSceneParts::OfferedTrains();

    GameObject* handlerObject = GameObject::Create("TrainSelectionHandler");
    auto* handler = handlerObject->AddComponent<TrainSelectionHandler>();
    // One callback serves all the buttons of the scene; the button's name is what tells them
    // apart, so a renamed button needs the same change in the handler.
    const auto click = [handler](const std::string& name) { handler->OnClick(name); };

    GameObject* showroom = GameObject::Create("Showroom");
    Floor(showroom, trains);
    for (int i = 0; i < trains; ++i) {
        handler->selectionTrainScrs.emplace_back(ShowTrain(i, showroom));
        // The remainder keeps the lookup inside the ten prices: index 3 costs 5000, and index 10
        // would start over at 0. The price tags further down read this list, so it must be filled
        // before them.
        handler->TrainCost.push_back(kPrices[static_cast<std::size_t>(i) % std::size(kPrices)]);
    }

    GameObject* staticPos = GameObject::Create("StaticPos");
    staticPos->transform().SetPosition({-8.0f, 4.0f, 14.0f});
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // Start of the view on the first train. These are that train's own camera points with the
    // stand's height added: 4.2 + 0.15 = 4.35 and 1.4 + 0.15 = 1.55. A change to the points in
    // ShowTrain belongs here too.
    cam->transform().SetPosition({-13.0f, 4.35f, 15.0f});
    cam->transform().LookAt({0.0f, 1.55f, -7.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->farClipPlane = 600.0f;
    auto* view = cam->AddComponent<TrainSelectionCamera>();
    view->_StaticPos = staticPos;
    handler->cameraScr = view;
    // Looks the handler up at each question instead of holding it; with no handler alive the
    // answer is no, and swiping is off.
    view->swipeEnabled = [] {
        const TrainSelectionHandler* live = TrainSelectionHandler::Instance();
        return live && live->mb_IsCameraRotationEnable;
    };

    GameObject* canvas = MenuSceneParts::Canvas("TrainSelectionCanvas", 0);
    GameObject* ui = UiFactory::CreateObject("TrainSelectionUI", canvas, {0, 0}, {1920, 1080});
    // The view gets this object, the parent of the page's widgets, and not the canvas, so the
    // share pop-up stays outside what it can switch.
    view->trainSelectionUI = ui;
    MenuSceneParts::Label("Title", ui, "CHOOSE YOUR TRAIN", 0.0f, 450.0f, 1000.0f, 100.0f, 60);
    MenuSceneParts::AddButton("BTN_BACK", ui, "BACK", -780.0f, 440.0f, 260.0f, 100.0f, click);
    handler->totalCoins = MenuSceneParts::Counter("totalCoins", ui, "COINS", 450.0f);
    MenuSceneParts::AddButton("TEX_COINS_PLUS", ui, "+", 890.0f, 360.0f, 90.0f, 80.0f, click);
    handler->BTN_LEFT_ARROW = MenuSceneParts::AddButton("BTN_LEFT_ARROW", ui, "<", -840.0f, 0.0f, 140.0f, 160.0f, click);
    handler->BTN_RIGHT_ARROW = MenuSceneParts::AddButton("BTN_RIGHT_ARROW", ui, ">", 840.0f, 0.0f, 140.0f, 160.0f, click);
    // PLAY and BUY have the same place and size, so only one of them should be on show at a time;
    // the handler gets both.
    handler->BTN_PLAY = MenuSceneParts::AddButton("BTN_PLAY", ui, "PLAY", 600.0f, -420.0f, 380.0f, 130.0f, click);
    handler->BTN_BUY = MenuSceneParts::AddButton("BTN_BUY", ui, "BUY", 600.0f, -420.0f, 380.0f, 130.0f, click);
    handler->BTN_VideoUnlock = MenuSceneParts::AddButton("BTN_VideoUnlock", ui, "WATCH A VIDEO", 120.0f, -420.0f, 440.0f, 130.0f, click);
    // Caps the text size, as this caption is much longer than those of the other buttons.
    handler->BTN_VideoUnlock->GetComponentInChildren<Text>(true)->resizeTextMaxSize = 44;
    // How many videos are still to go, on a tag above the button.
    GameObject* videosLeft = UiFactory::CreateImage("VideosLeft", handler->BTN_VideoUnlock.get(), {0.0f, 130.0f}, {440.0f, 80.0f});
    videosLeft->GetComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.55f);
    // The tag is there to be read only and must not catch touches; the same goes for the lock sign
    // below.
    videosLeft->GetComponent<Image>()->raycastTarget = false;
    MenuSceneParts::Label("VideosLeftCaption", videosLeft, "VIDEOS TO GO", -50.0f, 0.0f, 300.0f, 70.0f, 34);
    // Built empty: the number is written through the handler's videoCount.
    handler->videoCount = MenuSceneParts::Label("VideoCount", videosLeft, "", 160.0f, 0.0f, 90.0f, 70.0f, 44);
    handler->videoCount->color = Color(1.0f, 0.85f, 0.3f, 1.0f);

    GameObject* lock = UiFactory::CreateImage("TEX_LOCK", ui, {0.0f, 340.0f}, {300.0f, 80.0f});
    lock->GetComponent<Image>()->color = Color(0.72f, 0.16f, 0.12f, 0.92f);
    lock->GetComponent<Image>()->raycastTarget = false;
    MenuSceneParts::Label("LockText", lock, "LOCKED", 0.0f, 0.0f, 280.0f, 70.0f, 40);
    handler->TEX_LOCK = lock;

    // The cards of all trains lie on one spot, and so do their price tags; the handler tells them
    // apart by their place in its lists.
    for (int i = 0; i < trains; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject* info = UiFactory::CreateImage("TEX_TRAIN_INFO" + n, ui, {-560.0f, -360.0f}, {640.0f, 240.0f});
        info->GetComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.5f);
        // A train without a description gets a default one, so its card is still made and the
        // lists keep their length.
        const TrainDescription d = static_cast<std::size_t>(i) < described.size() ? described[static_cast<std::size_t>(i)] : TrainDescription{};
        MenuSceneParts::Label("TrainTitle", info, d.title, 0.0f, 62.0f, 600.0f, 80.0f, 50);
        const int carriages = d.compartments;
        // Adding 0.5 before the cut to a whole number rounds the speed: 79.6 shows as 80. The
        // singular text is used for exactly one carriage, so none reads "0 carriages".
        MenuSceneParts::Label("TrainFigures", info,
                              LanguageHandler::Format("Top speed {0}", {std::to_string(static_cast<int>(d._fMaxSpeedOfTrain + 0.5f))}) +
                                  "   " +
                                  LanguageHandler::Format(carriages == 1 ? "{0} carriage" : "{0} carriages", {std::to_string(carriages)}),
                              0.0f, -8.0f, 600.0f, 56.0f, 34);
        MenuSceneParts::Label("TrainNumber", info, LanguageHandler::Format("Train {0} of {1}", {n, std::to_string(trains)}), 0.0f, -72.0f, 600.0f, 50.0f, 28);
        handler->TEX_TRAIN_INFO.emplace_back(info);

        GameObject* price = UiFactory::CreateImage("TrainPrice" + n, ui, {600.0f, -290.0f}, {380.0f, 90.0f});
        price->GetComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.55f);
        MenuSceneParts::Label("PriceText", price, LanguageHandler::Format("{0} COINS", {std::to_string(handler->TrainCost[static_cast<std::size_t>(i)])}), 0.0f, 0.0f, 360.0f, 80.0f, 42);
        // Price tags start hidden. Going by what is stored, TrainBuyBtnEnabel holds these tags and
        // not the BUY button, which stands 20 below them.
        price->SetActive(false);
        handler->TrainBuyBtnEnabel.emplace_back(price);
    }

    // A child of the canvas and not of the page's own object, so it does not vanish when that
    // object is switched off.
    GameObject* share = UiFactory::CreateImage("sharepopup", canvas, {0.0f, 0.0f}, {900.0f, 500.0f});
    share->GetComponent<Image>()->color = Color(0.05f, 0.08f, 0.15f, 0.95f);
    MenuSceneParts::Label("ShareText", share, "Tell your friends about Trackline", 0.0f, 120.0f, 840.0f, 90.0f, 44);
    MenuSceneParts::AddButton("BTN_share_FB", share, "SHARE", -200.0f, -120.0f, 320.0f, 110.0f, click);
    MenuSceneParts::AddButton("BTN_close_FB", share, "CLOSE", 200.0f, -120.0f, 320.0f, 110.0f, click);
    share->SetActive(false);
    handler->sharepopup = share;
}

}  // namespace

// Hands Build over under the name the scene is loaded by; that name must match the one used when
// loading.
void RegisterTrainSelectionScene() { SceneManager::Register("TrainSelectionPage", Build); }

}  // namespace tl
