#pragma once

class SocialPanel;

namespace tl {

class GameObject;

// The profile and friends panel over the settings page, hidden until opened.
SocialPanel* BuildSocialPanel(GameObject* page);

}  // namespace tl
