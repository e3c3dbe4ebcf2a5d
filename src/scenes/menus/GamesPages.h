#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/sdk/GamesService.h"

class UIHandler;

namespace tl {

class GameObject;
class Image;
class Text;

// The games service's two pages in the menu: every achievement with its state, and the
// player's best on each board with the scores that led there. The service asks for them
// (after a sign-in from the main page's buttons); they are menu pages, so the back key and
// their close button return to the page they were opened from.
class GamesPages : public Component {
public:
    static constexpr int kAchievementsPage = 20;
    static constexpr int kLeaderboardPage = 21;
    // Scores listed under a board, newest first.
    static constexpr std::size_t kHistoryShown = 8;
    static constexpr std::size_t kBoardsShown = 2;

    struct Row {
        Ref<Image> card;
        Ref<Text> name;
        Ref<Text> about;
        Ref<Text> state;
    };
    struct BoardColumn {
        Ref<GameObject> root;
        Ref<Text> title;
        Ref<Text> best;
        Ref<Text> history;
    };

    Ref<UIHandler> ui;
    std::vector<Row> rows;
    std::vector<BoardColumn> boards;
    Ref<Text> achievementsPlayer;
    Ref<Text> achievementsCount;
    Ref<Text> leaderboardPlayer;
    Ref<Text> noScores;

    void Awake() override;
    void OnClick(const std::string& name);

    // Fills the page from the service and opens it.
    void Show(GamesService::Screen screen);
    void FillAchievements();
    void FillLeaderboard();

    // A day as year-month-day (UTC), the same in every language.
    static std::string Day(std::int64_t secondsSince1970);
};

// Adds both pages to the menu's canvas as pages of `ui`.
void BuildGamesPages(UIHandler* ui, GameObject* canvas);

}  // namespace tl
