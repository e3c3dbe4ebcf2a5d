#pragma once

#include "localization/TextObserver.h"

// Shows its key's text on a 3D text label that belongs to an interface; it does what a
// TextObserver does, under the name such labels are set up with.
class UITextObserver3D : public TextObserver {};
