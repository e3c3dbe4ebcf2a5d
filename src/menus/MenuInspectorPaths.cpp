/*
 * Makes menu state reachable by text path, so a caller can read it, and write the plain fields,
 * without knowing the component types. RegisterMenuInspectorPaths runs two functions that hand
 * member pointers to small templates: Field gives direct access, while Derived gives a read-only
 * value and carries Reference, Label and References. Registering looks up no component. The stored
 * lambdas find the live instance at each access, so a path can be registered before its scene
 * exists and still works after that scene is replaced.
 */
#include "menus/MenuInspectorPaths.h"

#include <functional>
#include <string>
#include <vector>

#include "menus/LoadingPage.h"
#include "menus/MenuCameraRenderer.h"
#include "menus/MenuCameraSmoothFollow.h"
#include "menus/MenuKeyboardNavigation.h"
#include "menus/MenuPageCamera.h"
#include "menus/MenuPageHandler.h"
#include "menus/MenuTrainMovement.h"
#include "menus/ModeSelectionHandler.h"
#include "menus/MultiplayerSelectionHandler.h"
#include "menus/ShowcaseLoop.h"
#include "menus/TitlePageHandler.h"
#include "menus/UIHandler.h"
#include "menus/loadRotater.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Inspector.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "widgets/ButtonAnims.h"

namespace {

using nlohmann::json;
using tl::Inspector;

// The live component of a class: its singleton where it has one, else the first one found.
template <class C>
C* Live() {
    // The choice is made at compile time. A class with a static Instance() is never searched for,
    // so while its instance is null its paths have no value, even if such a component is in the
    // scene.
    if constexpr (requires { C::Instance(); }) return C::Instance();
    else return tl::Engine::Get().FindObjectOfType<C>();
}

// Declared without a general body: a class used with Field or Derived needs its own TL_MENU_CLASS
// line before that use, or the build fails.
template <class C>
std::string ClassName();
// #C turns the class token into text, so the path prefix is the exact spelling of the class:
// loadRotater gives "loadRotater". Renaming a class therefore renames its paths.
#define TL_MENU_CLASS(C) \
    template <>          \
    std::string ClassName<C>() { return #C; }
TL_MENU_CLASS(UIHandler)
TL_MENU_CLASS(MenuPageHandler)
TL_MENU_CLASS(ModeSelectionHandler)
TL_MENU_CLASS(MultiplayerSelectionHandler)
TL_MENU_CLASS(MenuPageCamera)
TL_MENU_CLASS(TitlePageHandler)
TL_MENU_CLASS(LoadingPage)
TL_MENU_CLASS(loadRotater)
TL_MENU_CLASS(MenuTrainMovement)
TL_MENU_CLASS(MenuCameraSmoothFollow)
TL_MENU_CLASS(MenuCameraRenderer)
TL_MENU_CLASS(MenuKeyboardNavigation)
TL_MENU_CLASS(ShowcaseLoop)
#undef TL_MENU_CLASS

// A plain field: readable and writable.
template <class C, class T>
void Field(const std::string& name, T C::*member) {
    // Captures the member pointer and not an object's address, which would dangle once the
    // component is destroyed. The address is worked out afresh at each access, and is null without
    // a live instance.
    Inspector::BindVia<T>(ClassName<C>() + "." + name, [member]() -> T* {
        C* c = Live<C>();
        return c ? &(c->*member) : nullptr;
    });
}

// A value worked out from the live component: read only.
template <class C>
void Derived(const std::string& name, std::function<json(C&)> read) {
    const std::string path = ClassName<C>() + "." + name;
    // A missing component throws, while a component whose reference is unset reads as null, so a
    // reader can tell the two apart. The path is captured only for the error text.
    Inspector::Register(path, [read, path]() -> json {
        C* c = Live<C>();
        if (!c) throw Inspector::NoValue("no live instance for " + path);
        return read(*c);
    });
}

template <class T>
json NameOf(const tl::Ref<T>& r) {
    if (!r) return nullptr;
    // A GameObject carries its own name; a component is named after the object it sits on. The
    // test must be `if constexpr`, since the branch not taken would not compile for the other kind
    // of T.
    if constexpr (std::is_same_v<T, tl::GameObject>) return r->name;
    else return r->gameObject()->name;
}

// C and T are deduced from the member pointer. NameOf calls into T, so T must be a complete type
// here, which is why headers such as widgets/ButtonAnims.h are included.
template <class C, class T>
void Reference(const std::string& name, tl::Ref<T> C::*member) {
    Derived<C>(name, [member](C& c) { return NameOf(c.*member); });
}

template <class C>
void Label(const std::string& name, tl::Ref<tl::Text> C::*member) {
    Derived<C>(name, [member](C& c) -> json {
        const tl::Text* t = (c.*member).get();
        return t ? json(t->text) : json(nullptr);
    });
}

template <class C, class T>
void References(const std::string& name, std::vector<tl::Ref<T>> C::*member) {
    Derived<C>(name, [member](C& c) {
        json list = json::array();
        // Unset entries are kept as null, so a position in the list matches the index in the
        // vector.
        for (const auto& r : c.*member) list.push_back(NameOf(r));
        return list;
    });
}

void RegisterPages() {
    // Writing this path sets the number only; it calls no UIHandler method such as
    // RequestToEnableObject.
    Field("currentPage", &UIHandler::currentPage);
    Field("previousPage", &UIHandler::previousPage);
    Field("navigationTime", &UIHandler::navigationTime);
    Field("pageHistory", &UIHandler::pageHistory);
    Reference("exitPopUp", &UIHandler::exitPopUp);
    Derived<UIHandler>("exitPopUpShown", [](UIHandler& u) { return json(u.exitPopUpShown()); });
    Derived<UIHandler>("UIObject_", [](UIHandler& u) {
        json list = json::array();
        // Each inner pair begins with a string, so nlohmann::json builds an object with three keys
        // here, not an array of arrays.
        for (const UIObject& p : u.UIObject_)
            list.push_back({{"objectName", p.objectName}, {"ID", p.ID}, {"_object", NameOf(p._object)}});
        return list;
    });
    // Gives only the number of entries, not their contents.
    Derived<UIHandler>("environmentInfo", [](UIHandler& u) { return json(u.environmentInfo.size()); });

    // The class is given explicitly because totalCoins is declared in MenuPage: deduction from the
    // member pointer would pick MenuPage, which has no ClassName, and the three pages would not
    // get separate paths.
    Label<MenuPageHandler>("totalCoins", &MenuPageHandler::totalCoins);
    Reference("giftbox", &MenuPageHandler::giftbox);
    Reference("GSignInOut", &MenuPageHandler::GSignInOut);
    Derived<MenuPageHandler>("GOOGLE", [](MenuPageHandler& m) { return json(m.GOOGLE); });
    Label<ModeSelectionHandler>("totalCoins", &ModeSelectionHandler::totalCoins);
    Label<MultiplayerSelectionHandler>("totalCoins", &MultiplayerSelectionHandler::totalCoins);

    Field("loadTime", &TitlePageHandler::loadTime);
    Field("sceneName", &TitlePageHandler::sceneName);

    Reference("_ProgressBarSlider", &LoadingPage::_ProgressBarSlider);
    Derived<LoadingPage>("fill", [](LoadingPage& l) -> json {
        const tl::Image* bar = l._ProgressBarSlider.get();
        return bar ? json(bar->fillAmount) : json(nullptr);
    });
    Derived<LoadingPage>("_async", [](LoadingPage& l) -> json {
        // Null means that no load operation is held, as opposed to one with progress 0.
        if (!l._async) return nullptr;
        return {{"progress", l._async->progress}, {"isDone", l._async->isDone}};
    });
    Reference("background", &loadRotater::background);
    Label("loadingTxt", &loadRotater::loadingTxt);

    Reference("focusFrame", &MenuKeyboardNavigation::focusFrame);
    Derived<MenuKeyboardNavigation>("focused", [](MenuKeyboardNavigation& k) -> json {
        // Asks focused() and not the stored reference, so a button that has since become
        // unreachable reads as null.
        const tl::Button* b = k.focused();
        return b ? json(b->gameObject()->name) : json(nullptr);
    });
}

void RegisterCameras() {
    Reference("_MenuposTransform", &MenuPageCamera::_MenuposTransform);
    Reference("_SettingsTransform", &MenuPageCamera::_SettingsTransform);
    Reference("_posTransform", &MenuPageCamera::_posTransform);
    Field("timer", &MenuPageCamera::timer);
    Field("isStartMovement", &MenuPageCamera::isStartMovement);
    Derived<MenuPageCamera>("_easetype", [](MenuPageCamera& c) { return json(static_cast<int>(c._easetype)); });
    // Reads as the name of the object that holds the component, not as the component's type.
    Reference("_scr", &MenuPageCamera::_scr);
    Reference("_FadeAnimation", &MenuPageCamera::_FadeAnimation);
    Reference("fadeOverlay", &MenuPageCamera::fadeOverlay);

    References("_WheelRigidBodys", &MenuTrainMovement::_WheelRigidBodys);
    Field("_iConstantForMoveVelocity", &MenuTrainMovement::_iConstantForMoveVelocity);
    Field("_fTrainMoveVelocity", &MenuTrainMovement::_fTrainMoveVelocity);
    Field("currentMaxSpeed", &MenuTrainMovement::currentMaxSpeed);
    Field("m_fTrainSpeed", &MenuTrainMovement::m_fTrainSpeed);

    using F = MenuCameraSmoothFollow;
    // F is only an alias, so these paths still begin with "MenuCameraSmoothFollow".
    Reference("target", &F::target);
    References("_arrInitialViewList", &F::_arrInitialViewList);
    Reference("_tDriverView", &F::_tDriverView);
    Reference("_tFreeHandView", &F::_tFreeHandView);
    Reference("_tFreeDoorView", &F::_tFreeDoorView);
    Reference("_tBridgeView1", &F::_tBridgeView1);
    Reference("_tTrainFullView", &F::_tTrainFullView);
    Reference("_tFrontView", &F::_tFrontView);
    Field("distance", &F::distance);
    Field("height", &F::height);
    Field("rotationOffSet", &F::rotationOffSet);
    Field("rotationDamping", &F::rotationDamping);
    Field("heightDamping", &F::heightDamping);
    Field("XTouch", &F::XTouch);
    Field("YTouch", &F::YTouch);
    Field("WTouchArea", &F::WTouchArea);
    Field("HTouchArea", &F::HTouchArea);
    Field("totalInitalViews", &F::totalInitalViews);
    Field("mf_TimerForCameraChange", &F::mf_TimerForCameraChange);
    Field("mf_TargetTimerForCameraChange", &F::mf_TargetTimerForCameraChange);
    Field("_icurrentInitialCamera", &F::_icurrentInitialCamera);
    Field("isSingleTouch", &F::isSingleTouch);
    Field("mf_FreeHandResponse", &F::mf_FreeHandResponse);
    Field("limitOnDirection", &F::limitOnDirection);

    References("cameraPositions", &MenuCameraRenderer::cameraPositions);

    Reference("track", &ShowcaseLoop::track);
    Field("startAt", &ShowcaseLoop::startAt);
    Field("endMargin", &ShowcaseLoop::endMargin);
    Field("startSpeed", &ShowcaseLoop::startSpeed);
    Field("laps", &ShowcaseLoop::laps);
}

}  // namespace

void RegisterMenuInspectorPaths() {
    RegisterPages();
    RegisterCameras();
}
