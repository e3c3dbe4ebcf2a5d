#pragma once

// Registers the readable paths of the store, free-coins and settings pages and of the URL
// opener: "SettingPageHandler.BTN_SOUND" (the sound button's picture), "FreeCoinsPage.cc",
// the pages' "totalCoins" labels, and "UrlOpener.opened" (the addresses a run without a
// display recorded instead of opening).
void RegisterStoreInspectorPaths();
