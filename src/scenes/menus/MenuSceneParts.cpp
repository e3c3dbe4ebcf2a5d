/*
 * Supplies the building blocks of the menu scenes and assembles the level selection's pages from
 * them. BuildLevelPages creates the level page, the message box, the details pop-up and the gate
 * pop-up on one canvas, all hidden, and returns references through which the caller fills and
 * shows them. Their buttons all report to the one callback the caller passes in. The train helpers
 * give titles and pictures by train index.
 */
#include "scenes/menus/MenuSceneParts.h"

#include "core/GlobalVariables.h"
#include "data/trains/TrainDescription.h"
#include "localization/UITextObserver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/menus/TrainPictures.h"
#include "scenes/trains/TrainTemplates.h"
#include "widgets/DeviceResolution.h"

namespace tl {

GameObject* MenuSceneParts::AddButton(const std::string& name, GameObject* parent, const std::string& label, float x, float y,
                                   float w, float h, const Click& click) {
    GameObject* b = UiFactory::CreateButton(name, parent, label, {x, y}, {w, h});
    if (Text* t = b->GetComponentInChildren<Text>(true)) {
        t->resizeTextForBestFit = true;
        // The largest font is half the button's height, 55 for a height of 110. Below a height of
        // 24 that would drop under the minimum of 12.
        t->resizeTextMaxSize = static_cast<int>(h * 0.5f);
        t->resizeTextMinSize = 12;
        UITextObserver::BindWhereKey(t->gameObject(), label);
    }
    // The listener keeps its own copy of click, so the caller may pass a temporary, as the level
    // selection scene does with its lambda.
    b->GetComponent<tl::Button>()->onClick.AddListener([click](const std::string& n) { click(n); });
    return b;
}

Text* MenuSceneParts::Label(const std::string& name, GameObject* parent, const std::string& text, float x, float y, float w,
                            float h, int size) {
    Text* t = UiFactory::CreateText(name, parent, text, {x, y}, {w, h}, size)->GetComponent<Text>();
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white();
    UITextObserver::BindWhereKey(t->gameObject(), text);
    return t;
}

// Only the vertical place varies: the box is always centred at x 760 and reaches from 590 to 930,
// inside the right edge at 960. The returned text is the number, not its caption, and reads 0
// until someone sets it.
Text* MenuSceneParts::Counter(const std::string& name, GameObject* parent, const std::string& caption, float y) {
    GameObject* box = UiFactory::CreateImage(name + "Box", parent, {760.0f, y}, {340.0f, 80.0f});
    box->GetComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    Label(name + "Caption", box, caption, -90.0f, 0.0f, 150.0f, 70.0f, 34);
    return Label(name, box, "0", 70.0f, 0.0f, 180.0f, 70.0f, 40);
}

// Positions on the pages are measured from the centre of 1920 by 1080, so x runs from -960 to 960
// and y from -540 to 540.
GameObject* MenuSceneParts::Canvas(const std::string& name, int sortingOrder) {
    GameObject* canvas = UiFactory::CreateCanvas(name, sortingOrder, {1920.0f, 1080.0f}, 0.0f);
    canvas->AddComponent<DeviceResolution>();
    return canvas;
}

MenuPages MenuSceneParts::BuildLevelPages(const Click& click) {
    MenuPages p;
    GameObject* canvas = Canvas("LevelSelectionCanvas", 0);

    // Made without an image of its own, so the strip behind it stays visible.
    GameObject* page = UiFactory::CreateObject("LevelPageUI", canvas, {0, 0}, {1920, 1080});
    page->SetActive(false);
    p.levelPage = page;
    Label("Title", page, "CHOOSE A LEVEL", 0.0f, 440.0f, 900.0f, 110.0f, 64);
    AddButton("Back", page, "BACK", -780.0f, 440.0f, 260.0f, 100.0f, click);
    p.coins = Counter("CoinsText", page, "COINS", 460.0f);
    p.stars = Counter("TotalStarsText", page, "STARS", 370.0f);
    Label("Hint", page, "Drag the strip, tap a level", 0.0f, -450.0f, 1000.0f, 70.0f, 36);

    // Short notices ("Level 7 is locked", "coming soon"), over every page.
    GameObject* messageBox = UiFactory::CreateImage("Message", canvas, {0.0f, -330.0f}, {900.0f, 90.0f});
    messageBox->GetComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    // Both the box and its text let presses through, so a notice doesn't block what lies under it.
    messageBox->GetComponent<Image>()->raycastTarget = false;
    p.message = Label("MessageText", messageBox, "", 0.0f, 0.0f, 860.0f, 80.0f, 40);
    p.message->raycastTarget = false;
    messageBox->SetActive(false);
    p.messageBox = messageBox;

    // Spans x -100 to 900, which leaves the left part of the strip in view.
    GameObject* details = UiFactory::CreateImage("LevelDetailsPopUp", canvas, {400.0f, -20.0f}, {1000.0f, 860.0f});
    details->GetComponent<Image>()->color = Color(0.06f, 0.1f, 0.18f, 1.0f);
    details->SetActive(false);
    p.details = details;
    p.levelNo = Label("LevelNo", details, "", 0.0f, 350.0f, 900.0f, 100.0f, 60);
    p.themePicture = UiFactory::CreateImage("ThemeSelected", details, {-220.0f, 110.0f}, {480.0f, 270.0f})->GetComponent<Image>();
    // The frames have fixed sizes, so pictures of another shape are fitted inside rather than
    // stretched.
    p.themePicture->preserveAspect = true;
    p.trainPicture = UiFactory::CreateImage("TrainSelected", details, {260.0f, 110.0f}, {400.0f, 270.0f})->GetComponent<Image>();
    p.trainPicture->preserveAspect = true;
    p.trainName = Label("TrainName", details, "", 260.0f, -55.0f, 420.0f, 50.0f, 32);
    Label("StopsCaption", details, "STOPS", -220.0f, -130.0f, 300.0f, 60.0f, 36);
    p.stops = Label("StopsText", details, "", -220.0f, -190.0f, 300.0f, 70.0f, 48);
    Label("TimerCaption", details, "TIME LIMIT", 220.0f, -130.0f, 300.0f, 60.0f, 36);
    p.timer = Label("TimerText", details, "", 220.0f, -190.0f, 300.0f, 70.0f, 48);
    AddButton("Close", details, "CLOSE", -220.0f, -330.0f, 320.0f, 110.0f, click);
    AddButton("Play", details, "PLAY", 220.0f, -330.0f, 320.0f, 110.0f, click);

    GameObject* gate = UiFactory::CreateImage("UnlockUsingStarsPopUp", canvas, {0.0f, 0.0f}, {1100.0f, 760.0f});
    gate->GetComponent<Image>()->color = Color(0.16f, 0.08f, 0.06f, 1.0f);
    gate->SetActive(false);
    p.gate = gate;
    Label("GateTitle", gate, "OPEN THE NEXT LEVELS", 0.0f, 290.0f, 1000.0f, 90.0f, 56);
    Label("StarCaption", gate, "STARS", -260.0f, 170.0f, 400.0f, 60.0f, 40);
    p.starReq = Label("StarReqText", gate, "", -260.0f, 50.0f, 400.0f, 150.0f, 44);
    Label("CoinCaption", gate, "COINS", 260.0f, 170.0f, 400.0f, 60.0f, 40);
    p.coinReq = Label("CoinReqText", gate, "", 260.0f, 50.0f, 400.0f, 150.0f, 44);
    // Each way to pay stands in a column under its own requirement: stars at x -260, coins at 260.
    AddButton("UnlockUsingStars", gate, "USE STARS", -260.0f, -130.0f, 400.0f, 110.0f, click);
    AddButton("UnlockUsingCoins", gate, "PAY COINS", 260.0f, -130.0f, 400.0f, 110.0f, click);
    AddButton("Cancel_star", gate, "LATER", 0.0f, -280.0f, 320.0f, 100.0f, click);
    return p;
}

std::vector<TrainDescription> MenuSceneParts::OfferedTrains() {
    std::vector<TrainDescription> trains;
    // Indexes run from 0 without gaps, so a train's place in the list is its index; TrainTitles
    // keeps that order, and TrainPicture takes the same number.
    for (int i = 0; i < GlobalVariables::iTotalTrainsAvalaiable; ++i) trains.push_back(TrainDescriptionOf(i));
    return trains;
}

std::vector<std::string> MenuSceneParts::TrainTitles() {
    std::vector<std::string> titles;
    for (const TrainDescription& d : OfferedTrains()) titles.push_back(d.title);
    return titles;
}

std::string MenuSceneParts::TrainPicture(int train) { return TrainPictures::Get(train); }

}  // namespace tl
