#pragma once

namespace tl {

// The cross-promotion's screens: the start-up menu ad in "BaseScene", and the more-games
// icon, the promoted-games slider and the exit page on a canvas of their own that outlives
// scene loads and is made only when one of them first has something to show.
namespace promo {

// Puts the cross-promotion's components on the services object and tells them how to make
// their panels. Once a run, before the first scene's start-up.
void Install();
// The menu-ad screen of "BaseScene", going on to `nextScene`.
void BuildMenuAdScreen(const char* nextScene);

}  // namespace promo
}  // namespace tl
