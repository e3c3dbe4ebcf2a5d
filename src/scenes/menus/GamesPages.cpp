/*
 * Builds the achievements and leaderboard pages and refills them from the games service whenever
 * one is asked for. BuildGamesPages lays out empty cards, columns and texts once and leaves
 * references to them in a GamesPages component on the canvas. From then on the service's
 * ScreenRequested signal drives Show, which writes the current data into those widgets and only
 * then asks the UIHandler to open the page. Cards match catalogue entries by position, so the rows
 * must keep the catalogue's order.
 */
#include "scenes/menus/GamesPages.h"

#include <algorithm>
#include <ctime>

#include "localization/LanguageHandler.h"
#include "menus/MenuClickSound.h"
#include "menus/UIHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/menus/MenuWidgets.h"
#include "services/games/AchievementCatalogue.h"
#include "services/games/GamesIds.h"
#include "services/games/GooglePlayGamesHandler.h"

namespace tl {
namespace {

using namespace menu;

constexpr Color kUnlockedCard{0.13f, 0.30f, 0.20f, 0.92f};
constexpr Color kLockedCard = kPanel;

std::string Say(const std::string& key) { return LanguageHandler::GetCurrentLanguageText(key); }

// The name a board goes by on its page.
std::string BoardTitle(const std::string& id) {
    if (id == GamesIds::ScoreBoardID) return Say("Stars collected");
    if (id == GamesIds::LeaderBoardID) return Say("Best score");
    return id;
}

Text* Line(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size, int fontSize, Color color,
           TextAnchor alignment) {
    Text* t = Label(name, parent, "", at, size, fontSize, color);
    t->alignment = alignment;
    return t;
}

// The id stored beside the page is the one Show later passes to RequestToEnableObject, so the two
// have to agree.
GameObject* NewPage(UIHandler* ui, GameObject* canvas, const std::string& name, int id) {
    GameObject* page = FullScreen(name, canvas);
    ui->UIObject_.push_back({name, id, Ref<GameObject>(page)});
    return page;
}

}  // namespace

// Worked in UTC, so the device's time zone can't move a score to another day: 0 gives 1970-01-01
// and 86400 gives 1970-01-02.
std::string GamesPages::Day(std::int64_t secondsSince1970) {
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm day{};
    // A time whose year doesn't fit the calendar struct makes gmtime_r return null, and the day is
    // left blank.
    if (!gmtime_r(&t, &day)) return "";
    char out[16];
    std::strftime(out, sizeof out, "%Y-%m-%d", &day);
    return out;
}

void GamesPages::Awake() {
    GamesService::ScreenRequested.Connect(this, [this](GamesService::Screen screen) { Show(screen); });
}

// The click sound plays for any name that arrives, before the name is looked at. The close buttons
// of both pages share one name, since GoBack isn't told which page is open.
void GamesPages::OnClick(const std::string& name) {
    MenuClickSound::Play();
    if (name == "BTN_GAMES_CLOSE") {
        if (UIHandler* live = ui.get()) live->GoBack();
    }
}

// Filling comes before opening, so the page opens with fresh values rather than those of the
// previous visit. Any screen other than Achievements leads to the leaderboard.
void GamesPages::Show(GamesService::Screen screen) {
    const bool achievements = screen == GamesService::Screen::Achievements;
    if (achievements) FillAchievements();
    else FillLeaderboard();
    if (UIHandler* live = ui.get()) live->RequestToEnableObject(achievements ? kAchievementsPage : kLeaderboardPage);
}

void GamesPages::FillAchievements() {
    GamesService& service = GooglePlayGamesHandler::Service();
    const std::vector<GamesService::Achievement> states = service.Achievements();
    const auto& entries = AchievementCatalogue::Entries();
    int unlocked = 0;
    for (std::size_t i = 0; i < rows.size() && i < entries.size(); ++i) {
        const AchievementCatalogue::Entry& entry = entries[i];
        const std::string id = AchievementCatalogue::IdOf(entry);
        const auto it = std::find_if(states.begin(), states.end(), [&](const auto& a) { return a.id == id; });
        // An entry the service doesn't report still gets a state, with its id and the defaults, so
        // its card is rewritten like the others.
        const GamesService::Achievement state = it != states.end() ? *it : GamesService::Achievement{id};
        Row& row = rows[i];
        if (Text* t = row.name.get()) {
            t->text = Say(entry.name);
            t->color = state.unlocked ? kAccent : kLabel;
        }
        if (Text* t = row.about.get()) t->text = AchievementCatalogue::Description(entry);
        if (Text* t = row.state.get()) {
            // Unlocked wins over progress. The cast drops the fraction, so 99.7 shows as 99% and
            // 0.4 as 0%; zero progress reads as locked.
            if (state.unlocked) t->text = LanguageHandler::Format("Unlocked {0}", {Day(state.unlockTime)});
            else if (state.progress > 0.0) t->text = std::to_string(static_cast<int>(state.progress)) + "%";
            else t->text = Say("Locked");
            t->color = state.unlocked ? kAccent : kSoft;
        }
        if (Image* card = row.card.get()) card->color = state.unlocked ? kUnlockedCard : kLockedCard;
        unlocked += state.unlocked ? 1 : 0;
    }
    if (Text* t = achievementsCount.get())
        t->text = std::to_string(unlocked) + " / " + std::to_string(entries.size());
    if (Text* t = achievementsPlayer.get()) t->text = LanguageHandler::Format("Signed in as {0}", {service.PlayerName()});
}

void GamesPages::FillLeaderboard() {
    GamesService& service = GooglePlayGamesHandler::Service();
    std::vector<GamesService::Board> list = service.Boards();
    // The game's own board first, then the others by id.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        // True only when a is the game's own board and b isn't. The sort is stable, so the other
        // boards stay in the order Boards() returned them.
        return (a.id == GamesIds::ScoreBoardID) > (b.id == GamesIds::ScoreBoardID);
    });
    // Loops over the columns, not the boards: spare columns are hidden, and boards past the last
    // column aren't shown. With one board, column 0 is filled and column 1 goes inactive.
    for (std::size_t i = 0; i < boards.size(); ++i) {
        BoardColumn& column = boards[i];
        GameObject* root = column.root.get();
        if (!root) continue;
        root->SetActive(i < list.size());
        if (i >= list.size()) continue;
        const GamesService::Board& board = list[i];
        if (Text* t = column.title.get()) t->text = BoardTitle(board.id);
        if (Text* t = column.best.get()) t->text = LanguageHandler::Format("Best: {0}", {std::to_string(board.best)});
        std::string history;
        std::size_t shown = 0;
        // Starts at the end of the history, so the last entry stored comes first. With 11 entries
        // and a limit of 8, indexes 10 down to 3 are listed.
        for (auto it = board.history.rbegin(); it != board.history.rend() && shown < kHistoryShown; ++it, ++shown) {
            if (!history.empty()) history += "\n";
            history += Day(it->time) + "   " + std::to_string(it->value);
        }
        if (Text* t = column.history.get()) t->text = history;
    }
    if (GameObject* none = noScores.get() ? noScores.get()->gameObject() : nullptr) none->SetActive(list.empty());
    if (Text* t = leaderboardPlayer.get()) t->text = LanguageHandler::Format("Signed in as {0}", {service.PlayerName()});
}

void BuildGamesPages(UIHandler* ui, GameObject* canvas) {
    auto* pages = canvas->AddComponent<GamesPages>();
    pages->ui = ui;
    const auto click = To(pages);

    GameObject* achievements = NewPage(ui, canvas, "AchievementsPage", GamesPages::kAchievementsPage);
    Title(achievements, "ACHIEVEMENTS");
    pages->achievementsPlayer = Line("GamesPlayer", achievements, {-520, 390}, {760, 60}, 34, kSoft, TextAnchor::MiddleLeft);
    pages->achievementsCount = Line("AchievementsCount", achievements, {620, 390}, {400, 60}, 40, kAccent, TextAnchor::MiddleRight);
    const auto& entries = AchievementCatalogue::Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Two cards a row: even indexes go left, odd ones right, and i / 2 rounds down to the row.
        // Index 3 lands at x 445 and y 260 - 132 = 128; cards 118 high leave 14 units between
        // rows.
        const float x = i % 2 == 0 ? -445.0f : 445.0f;
        const float y = 260.0f - static_cast<float>(i / 2) * 132.0f;
        const std::string n = std::to_string(i + 1);
        Image* card = Picture("Achievement" + n, achievements, {x, y}, {860, 118}, kPanel);
        GamesPages::Row row;
        row.card = card;
        row.name = Line("AchievementName", card->gameObject(), {-150, 24}, {530, 56}, 36, kLabel, TextAnchor::MiddleLeft);
        row.about = Line("AchievementAbout", card->gameObject(), {-150, -28}, {530, 46}, 28, kSoft, TextAnchor::MiddleLeft);
        row.state = Line("AchievementState", card->gameObject(), {268, 0}, {290, 100}, 27, kSoft, TextAnchor::MiddleRight);
        // Pushed in catalogue order, which FillAchievements relies on to pair rows[i] with
        // entries[i].
        pages->rows.push_back(row);
    }
    Anchor(NewButton("BTN_GAMES_CLOSE", achievements, "CLOSE", {0, 0}, {300, 90}, 44, kButton, click), kBottom, {0, 75});

    GameObject* leaderboard = NewPage(ui, canvas, "LeaderboardPage", GamesPages::kLeaderboardPage);
    Title(leaderboard, "LEADERBOARD");
    pages->leaderboardPlayer = Line("GamesPlayer", leaderboard, {0, 380}, {1200, 60}, 34, kSoft, TextAnchor::MiddleCenter);
    for (std::size_t i = 0; i < GamesPages::kBoardsShown; ++i) {
        // A single column is centred. Every column after the first gets x 450, so raising
        // kBoardsShown above two needs new positions too.
        const float x = GamesPages::kBoardsShown == 1 ? 0.0f : (i == 0 ? -450.0f : 450.0f);
        Image* panel = Picture("Board" + std::to_string(i + 1), leaderboard, {x, -10}, {820, 680}, kPanel);
        GamesPages::BoardColumn column;
        column.root = panel->gameObject();
        column.title = Line("BoardTitle", panel->gameObject(), {0, 280}, {760, 70}, 46, kAccent, TextAnchor::MiddleCenter);
        column.best = Line("BoardBest", panel->gameObject(), {0, 200}, {760, 70}, 44, kLabel, TextAnchor::MiddleCenter);
        column.history = Line("BoardHistory", panel->gameObject(), {0, -90}, {560, 460}, 34, kSoft, TextAnchor::UpperCenter);
        // Hidden until FillLeaderboard finds a board for it.
        panel->gameObject()->SetActive(false);
        pages->boards.push_back(column);
    }
    pages->noScores = Label("NoScores", leaderboard, "No scores yet", {0, 0}, {1000, 80}, 44, kSoft);
    Anchor(NewButton("BTN_GAMES_CLOSE", leaderboard, "CLOSE", {0, 0}, {300, 90}, 44, kButton, click), kBottom, {0, 75});
}

}  // namespace tl
