/*
 * Looks up a message by its key and shows it through the native bridge.
 */
#include "services/social/SocialToast.h"

#include "services/VelmoraLibHandler_Velmora.h"

void ShowSocialToast(const std::string& key) {
    if (VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance())
        bridge->ShowToast(VelmoraLibHandler_Velmora::Text(key));
}
