#pragma once

namespace tl {

class GameObject;

// The contents of three pages of the menu scene, each given its empty root: the settings page
// with its language panel, the store page, and the free-coins page.
void BuildSettingsPage(GameObject* page);
void BuildStorePage(GameObject* page);
void BuildFreeCoinsPage(GameObject* page);

}  // namespace tl
