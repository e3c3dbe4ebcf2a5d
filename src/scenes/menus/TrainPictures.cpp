/*
 * Draws a train into a small offscreen picture, writes it as a PNG and answers with a sprite name
 * for that file. Get looks first in a map of what this run has made, and only then has Draw build
 * a temporary studio, render one frame and read it back. Draw borrows the renderer, the screen
 * size, the render settings and the cameras of the running scene, so all it changes must be put
 * back before it returns.
 */
#include "scenes/menus/TrainPictures.h"

#include <map>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/InterfacePainter.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Templates.h"
#include "platform/storage/AppData.h"
#include "platform/ui/Screen.h"
#include "train/TrainManager.h"

namespace tl {
namespace {

constexpr int kWidth = 480, kHeight = 270;

// Far below anything a scene holds, so nothing else stands in the picture.
constexpr glm::vec3 kStudio{0.0f, -4000.0f, 0.0f};

// Sprite names by train index. An empty name is an entry too: it marks a train whose picture
// failed, so it is not tried again in this run.
std::map<int, std::string>& Made() {
    static std::map<int, std::string> made;
    return made;
}

bool Draw(int index, Bitmap& out) {
    Renderer& renderer = Renderer::Get();
    GameObject* root = GameObject::Create("TrainPictureStudio");
    root->transform().SetPosition(kStudio);
    GameObject* train = Templates::Instantiate(TrainManager::TemplateName(index), root);
    // This early return comes before any shared state is changed, so only the studio has to go.
    if (!train) {
        Destroy(root);
        return false;
    }
    for (Rigidbody* body : train->GetComponentsInChildren<Rigidbody>(true)) body->isKinematic = true;
    train->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    GameObject* cam = GameObject::Create("TrainPictureCamera", root);
    cam->transform().SetPosition(kStudio + glm::vec3(-9.0f, 3.2f, 13.0f));
    cam->transform().LookAt(kStudio + glm::vec3(0.0f, 1.6f, -4.0f));
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    camera->depth = 1000.0f;
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.16f, 0.22f, 0.32f, 1.0f};

    // The studio's own light, so a train looks the same from every scene.
    GameObject* sun = GameObject::Create("TrainPictureLight", root);
    sun->transform().SetRotation(glm::quat(glm::radians(glm::vec3(40.0f, 140.0f, 0.0f))));
    auto* light = sun->AddComponent<Light>(Light::Type::Directional);
    light->intensity = 1.1f;
    RenderSettings& settings = RenderSettings::Current();
    // A copy, while settings refers to the live ones. The defaults keep the scene's settings out
    // of the picture, and the copy must be back in place before the studio is destroyed, since
    // settings.sun points at the studio's light.
    const RenderSettings sceneSettings = settings;
    settings = RenderSettings{};
    settings.sun = light;

    // Only the studio's camera draws, without the interface, at the picture's size.
    std::vector<Camera*> others;
    for (Camera* c : Camera::allCameras())
        if (c != camera) others.push_back(c);
    for (Camera* c : others) c->SetEnabled(false);
    const bool painter = InterfacePainter::installed();
    if (painter) InterfacePainter::Uninstall();
    const int w = Screen::width(), h = Screen::height();
    Screen::SetSize(kWidth, kHeight);
    renderer.RenderFrame(0.0f);
    // The frame is read while the screen still has the picture's size.
    const bool ok = renderer.ReadFrame(out);
    Screen::SetSize(w, h);
    settings = sceneSettings;
    if (painter) InterfacePainter::Install();
    for (Camera* c : others) c->SetEnabled(true);
    // Switched off first, so the studio is out of the scene at once, whenever Destroy gets to
    // removing it.
    root->SetActive(false);
    Destroy(root);
    return ok;
}

}  // namespace

std::string TrainPictures::Get(int index) {
    // A picture made earlier in the run serves while its file is there.
    if (auto it = Made().find(index); it != Made().end()) {
        std::error_code ec;
        if (it->second.empty() || std::filesystem::is_regular_file(it->second.substr(7), ec)) return it->second;
    }
    // These answers are not remembered, so a call made once a device exists can still succeed.
    if (!Renderer::Get().hasDevice() || index < 0 || index >= TrainManager::kTrainCount) return {};
    Bitmap picture;
    std::string sprite;
    if (Draw(index, picture)) {
        const auto file = AppData::Folder() / "pictures" / (TrainManager::TemplateName(index) + ".png");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::string error;
        if (picture.WritePng(file, &error)) sprite = "file://" + file.string();
        else Log::Warning("Train picture " + file.string() + " cannot be written: " + error);
    } else {
        Log::Warning("Train " + std::to_string(index) + " could not be drawn for its picture");
    }
    // Stored even when empty, which also keeps the warnings above to one for each failing train.
    Made()[index] = sprite;
    return sprite;
}

}  // namespace tl
