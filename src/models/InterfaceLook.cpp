#include "models/InterfaceLook.h"

#include "platform/render/InterfacePainter.h"

namespace tl {

void InstallInterfaceLook() {
    using P = InterfacePainter;
    using S = InterfacePainter::Shape;
    P::ClearShapes();
    // Stars for the rating, discs for signs and markers, pills for slider tracks.
    P::SetNameShape("Star", S::Star);
    P::SetNameShape("LC_Star", S::Star);
    P::SetNameShape("SpeedLimitSign", S::Disc);
    P::SetNameShape("SpeedLimitFace", S::Disc);
    P::SetNameShape("PlayerPointer", S::Disc);
    P::SetNameShape("OpponentPointer", S::Disc);
    P::SetNameShape("StationMark_", S::Pill);
    P::SetNameShape("ProgressBar", S::Pill);
    P::SetNameShape("Background", S::Pill);
    P::SetNameShape("Fill", S::Pill);
    P::SetNameShape("Handle", S::Pill);
    P::SetNameShape("InsHand", S::ArrowDown);
    P::SetNameShape("Checkmark", S::RoundedBox);
    // Pictures the buttons swap in for their state.
    P::SetSpriteIcon("ui/direction_forward", S::ArrowUp);
    P::SetSpriteIcon("ui/direction_backward", S::ArrowDown);
    P::SetSpriteIcon("ui/sound_on", S::Speaker);
    P::SetSpriteIcon("ui/sound_off", S::SpeakerMuted);
    // The tutorial's second hand, for presses and swipes: the pointing arrow with a fingertip.
    P::SetSpriteIcon("ui/hand_press", S::Disc);
}

}  // namespace tl
