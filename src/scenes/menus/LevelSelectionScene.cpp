/*
 * Builds the level selection scene: a strip of level buttons and gate markers, the camera that
 * slides along it, and the interface pages over it. Build creates the strip first, then the
 * camera, whose limits come from the strip's length, then the pages and labels, and hands their
 * references to LevelSelectionHandler, which also receives the presses of the page buttons.
 * ButtonX places buttons, gates, track and camera limits alike, so they stay aligned when the
 * spacing changes. Each button carries its level's details, read from the registered level file.
 */
#include "scenes/menus/LevelSelectionScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "data/levels/LevelFile.h"
#include "data/themes/ThemeCatalog.h"
#include "localization/LanguageHandler.h"
#include "menus/LevelDetailsInLevelSelection.h"
#include "menus/SelectionInspectorPaths.h"
#include "menus/WorldLabels.h"
#include "menus/LevelGates.h"
#include "menus/LevelSelectionCamera.h"
#include "menus/LevelSelectionHandler.h"
#include "models/SkyModel.h"
#include "localization/UITextObserver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/UiFactory.h"
#include "progress/GameManager.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/menus/MenuSceneParts.h"
#include "scenes/trains/TrainTemplates.h"

namespace tl {
namespace {

constexpr float kSpacing = 2.4f;   // between level buttons along the strip
constexpr float kStripY = 1.0f;

// Integer division adds an extra 0.8 after each fifth level. Level 5 sits at 4 * 2.4 = 9.6 and
// level 6 at 5 * 2.4 + 0.8 = 12.8, a gap of 3.2 instead of 2.4.
float ButtonX(int level) { return static_cast<float>(level - 1) * kSpacing + static_cast<float>((level - 1) / 5) * 0.8f; }

// The size goes into the mesh, not into the transform's scale, so children such as the lock's
// parts can be placed in plain units.
GameObject* Box(const std::string& name, GameObject* parent, glm::vec3 at, glm::vec3 size, glm::vec4 color) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(at);
    MeshBuilder b;
    b.AddBox({0, 0, 0}, size);
    g->AddComponent<MeshRenderer>(b.Build(name), Material::Make(name, color));
    return g;
}

GameObject* Label(const std::string& name, GameObject* parent, const std::string& text, glm::vec3 at, float size,
                  glm::vec4 color = {1, 1, 1, 1}) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(at);
    auto* t = g->AddComponent<TextMesh>();
    t->text = text;
    t->characterSize = size;
    t->anchor = TextAnchor::MiddleCenter;
    t->alignment = TextMesh::Alignment::Center;
    t->color = Color(color.r, color.g, color.b, color.a);
    UITextObserver::BindWhereKey(g, text);
    return g;
}

// Gives an empty string when the theme is unknown, names no picture or its file isn't there. The
// error_code overload keeps a failed file check from throwing.
std::string ThemePicture(const std::string& theme) {
    auto file = ThemeCatalog::Find(theme);
    if (!file || !file->picture) return {};
    const auto path = Assets::Folder() / "themes" / *file->picture;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? "file://" + path.string() : std::string();
}

// The theme table's pictures, index 0 to 9: the nine themes the game first shipped in their
// order, then the others it has loaded by name.
std::vector<std::string> ThemePictures() {
    std::vector<std::string> order{"plains", "forest", "river", "city", "hills", "snow", "coast", "night", "desert", "mountains"};
    for (const std::string& name : ThemeCatalog::Names())
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    // Cuts the list or pads it with empty names to exactly kPictureCount. An empty name becomes an
    // empty path, so a missing picture keeps its slot and the later indexes don't shift.
    order.resize(LevelScenery::kPictureCount);
    std::vector<std::string> pictures;
    for (const std::string& theme : order) pictures.push_back(theme.empty() ? std::string() : ThemePicture(theme));
    return pictures;
}

GameObject* LevelButton(int level, GameObject* strip) {
    GameObject* button = Box("Level" + std::to_string(level), strip, {ButtonX(level), kStripY, 0.0f}, {1.8f, 1.8f, 0.4f},
                             {0.18f, 0.46f, 0.78f, 1.0f});
    auto* collider = button->AddComponent<BoxCollider>();
    collider->SetSize({1.8f, 1.8f, 0.4f});
    Label("Number", button, std::to_string(level), {0.0f, 0.42f, -0.25f}, 0.09f);
    Label("Stars1", button, "\u2605", {0.0f, -0.55f, -0.25f}, 0.05f, {1.0f, 0.82f, 0.2f, 1.0f});
    Label("Stars2", button, "\u2605\u2605", {0.0f, -0.55f, -0.25f}, 0.05f, {1.0f, 0.82f, 0.2f, 1.0f});
    Label("Stars3", button, "\u2605\u2605\u2605", {0.0f, -0.55f, -0.25f}, 0.05f, {1.0f, 0.82f, 0.2f, 1.0f});
    // The three star marks occupy the same spot, so at most one should be active at a time. They
    // are found by name, so Stars1 to Stars3 must keep theirs.
    for (int mark = 1; mark <= 3; ++mark) button->transform().Find("Stars" + std::to_string(mark))->gameObject()->SetActive(false);
    // The button is 0.4 deep, so its near face lies at z -0.2. The lock plate sits just in front
    // of it, slightly wider to cover the edges, and its parts step 0.01 nearer one after another
    // so that each covers the last. The hole has the plate's colour, which makes the shackle look
    // open in the middle.
    GameObject* lock = Box("Lock", button, {0.0f, 0.0f, -0.21f}, {1.82f, 1.82f, 0.02f}, {0.32f, 0.34f, 0.38f, 1.0f});
    Box("Shackle", lock, {0.0f, -0.2f, -0.02f}, {0.44f, 0.4f, 0.02f}, {0.85f, 0.85f, 0.88f, 1.0f});
    Box("ShackleHole", lock, {0.0f, -0.23f, -0.03f}, {0.24f, 0.3f, 0.02f}, {0.32f, 0.34f, 0.38f, 1.0f});
    Box("Body", lock, {0.0f, -0.52f, -0.04f}, {0.7f, 0.46f, 0.02f}, {0.95f, 0.75f, 0.2f, 1.0f});
    lock->SetActive(false);
    GameObject* soon = Label("ComingSoon", button, "coming soon", {0.0f, -0.12f, -0.26f}, 0.03f, {1.0f, 1.0f, 0.7f, 1.0f});
    soon->SetActive(false);

    auto* details = button->AddComponent<LevelDetailsInLevelSelection>();
    // Without a registered file the details keep their defaults. A picture index of -1 means the
    // level names none.
    if (auto file = RegisteredLevelFile(level)) {
        details->available = true;
        details->mi_StopsCount = file->StopCount();
        details->mi_TimerCountinSec = file->level.seconds;
        details->mi_XPTotal = file->level.minRewards;
        details->themePicture = ThemePicture(file->scenery.theme);
        details->themePictureIndex = file->scenery.picture.value_or(-1);
        details->levelName = file->name;
    }
    return button;
}

// A line of track under the strip: two rails on sleepers, end to end.
void StripTrack(GameObject* strip) {
    GameObject* track = GameObject::Create("StripTrack", strip);
    // Runs 8 units past the first and last button. With 30 levels the last button is at 29 * 2.4 +
    // 5 * 0.8 = 73.6, so the track goes from -8 to 81.6.
    const float from = ButtonX(1) - 8.0f, to = ButtonX(GlobalVariables::iTotalLevels) + 8.0f;
    MeshBuilder sleepers;
    for (float x = from; x < to; x += 0.7f) sleepers.AddBox({x, kStripY - 1.55f, 0.6f}, {0.28f, 0.16f, 0.3f});
    track->AddComponent<MeshRenderer>(sleepers.Build("StripSleepers"), Material::Make("StripSleepers", {0.36f, 0.27f, 0.2f, 1.0f}));
    GameObject* rails = GameObject::Create("StripRails", track);
    MeshBuilder b;
    b.AddBox({(from + to) * 0.5f, kStripY - 1.45f, 0.4f}, {to - from, 0.07f, 0.05f});
    b.AddBox({(from + to) * 0.5f, kStripY - 1.62f, 0.4f}, {to - from, 0.05f, 0.05f});
    rails->AddComponent<MeshRenderer>(b.Build("StripRails"), Material::Make("StripRails", {0.72f, 0.74f, 0.78f, 1.0f}));
}

// Keyed by the object names given in LevelButton and Build; a renamed label falls back to 34.
int LabelSize(const std::string& name) {
    if (name == "Number") return 60;
    if (name == "ComingSoon" || name == "GatePrice") return 26;
    return 34;
}

void Build() {
    GameManager::EnsureCreated();
    SkyModel::Apply(SkyModel::ClearDay());
    GameObject* handlerObject = GameObject::Create("LevelSelectionHandler");
    auto* handler = handlerObject->AddComponent<LevelSelectionHandler>();

    GameObject* strip = GameObject::Create("AllLevels_obj");
    handler->AllLevels_obj = strip;
    for (int level = 1; level <= GlobalVariables::iTotalLevels; ++level) handler->LevelsButton.emplace_back(LevelButton(level, strip));
    StripTrack(strip);
    for (int gate : LevelGates::kGateLevels) {
        // Puts the marker 1.6 left of its level's button. For a gate at level 6 that is 12.8 - 1.6
        // = 11.2, the middle of the wide gap between 9.6 and 12.8.
        const float x = ButtonX(gate) - kSpacing * 0.5f - 0.4f;
        GameObject* marker = Box("UnlockLevel" + std::to_string(gate), strip, {x, kStripY, 0.0f}, {0.5f, 2.6f, 0.5f},
                                 {0.85f, 0.3f, 0.2f, 1.0f});
        marker->AddComponent<BoxCollider>()->SetSize({0.5f, 2.6f, 0.5f});
        Label("Gate", marker, "GATE", {0.0f, 1.6f, -0.3f}, 0.035f);
        // What the gate asks, under it (the career's gates only).
        if (auto price = GlobalVariables::GateForUnlockedCount(gate - 1); price && gate <= GlobalVariables::iTotalLevels)
            Label("GatePrice", marker, LanguageHandler::Format("{0} \u2605  or  {1}", {std::to_string(price->requiredStars), std::to_string(price->requiredCoins)}),
                  {0.0f, -2.05f, -0.3f}, 0.03f, {1.0f, 0.85f, 0.4f, 1.0f});
        handler->UnlockLevels.emplace_back(marker);
    }
    handler->AnimationObj = Box("AnimationObj", strip, {0.0f, kStripY - 1.1f, -0.3f}, {1.6f, 0.14f, 0.1f}, {1.0f, 0.9f, 0.3f, 1.0f});

    // The strip's ends may come to the screen's edges, whatever the screen's shape.
    const float halfWidth = 5.0f * static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
    // Half the view's width is 5 times the screen's aspect, 8.89 at 16:9, so the camera starts at
    // 0 - 1.6 + 8.89 = 7.29 and the view's left edge falls at -1.6, just outside the first button.
    // The 5 has to match orthographicSize below.
    const float leftLimit = ButtonX(1) - 1.6f + halfWidth;
    // On a screen wide enough to show the whole strip the right limit would fall below the left
    // one; the maximum makes them equal, which leaves no range to slide.
    const float rightLimit = std::max(leftLimit, ButtonX(GlobalVariables::iTotalLevels) + 1.6f - halfWidth);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({leftLimit, kStripY, -10.0f});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.09f, 0.16f, 0.27f, 1.0f};
    auto* view = cam->AddComponent<LevelSelectionCamera>();
    view->newFieldOfView = 5.0f;
    GameObject* drag = GameObject::Create("DragObj");
    drag->transform().SetPosition(cam->transform().position());
    view->dragObj = drag;
    view->LeftLimit = leftLimit;
    view->RightLimit = rightLimit;
    handler->cameraScr = view;
    view->levelsPageActive = [] {
        const LevelSelectionHandler* live = LevelSelectionHandler::Instance();
        return live && live->mPopUpState == e_POPUP_STATE::Levels;
    };

    MenuPages pages = MenuSceneParts::BuildLevelPages([handler](const std::string& name) { handler->OnButtonClick(name); });
    // The strip's labels, drawn by the interface under its pages.
    GameObject* labelCanvas = MenuSceneParts::Canvas("LevelStripLabels", -1);
    auto* labels = labelCanvas->AddComponent<WorldLabels>();
    // Has to come after the buttons and gates are built, since only labels already on the strip
    // are found. The true takes in inactive ones, such as the star marks and "coming soon".
    for (TextMesh* label : strip->GetComponentsInChildren<TextMesh>(true))
        labels->Follow(label, LabelSize(label->gameObject()->name));
    handler->LevelPageUI = pages.levelPage;
    handler->LevelDetailsPopUp = pages.details;
    handler->UnlockUsingStarsPopUp = pages.gate;
    handler->CoinsText = pages.coins;
    handler->StarsText = pages.stars;
    handler->LevelNo = pages.levelNo;
    handler->StopsText = pages.stops;
    handler->TimerText = pages.timer;
    handler->StarReqText = pages.starReq;
    handler->CoinReqText = pages.coinReq;
    handler->TrainSelected = pages.trainPicture;
    handler->ThemeSelected = pages.themePicture;
    handler->TrainName = pages.trainName;
    // The level's name, between its number and the pictures.
    handler->LevelName = MenuSceneParts::Label("LevelName", pages.details.get(), "", 0.0f, 278.0f, 900.0f, 56.0f, 36);
    handler->ThemeTextures = ThemePictures();
    handler->Message = pages.message;
    handler->MessageBox = pages.messageBox;
    handler->trainTitles = MenuSceneParts::TrainTitles();
    handler->trainPicture = [](int train) { return MenuSceneParts::TrainPicture(train); };
}

}  // namespace

// Hands Build over without running it; the scene's objects are made when SceneManager calls it.
void RegisterLevelSelectionScene() {
    RegisterSelectionInspectorPaths();
    SceneManager::Register("LevelSelectionPage", Build);
}

}  // namespace tl
