/*
 * Registration follows enabling and disabling, so a disabled observer receives no texts.
 */
#include "localization/Observer.h"

#include "localization/LanguageHandler.h"

void Observer::OnEnable() { LanguageHandler::AddObserver(this); }

void Observer::OnDisable() { LanguageHandler::RemoveObserver(this); }
