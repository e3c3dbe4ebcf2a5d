#pragma once

union SDL_Event;
struct SDL_Window;

namespace tl {

// Turns the window's SDL events into the game's input: the left mouse button is a finger,
// touch screens give real fingers, keys arrive as key codes (Escape doubles as the phone's
// back key). Positions are flipped to the game's bottom-left origin and scaled to pixels.
void ForwardEventToInput(const SDL_Event& event, SDL_Window* window);

}  // namespace tl
