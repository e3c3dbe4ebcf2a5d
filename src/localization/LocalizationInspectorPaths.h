#pragma once

// The current language for the automation driver: "LanguageHandler.currentLanguageIndex"
// (reading it answers the column in use; writing it chooses that column, as the language
// panel does) and "LanguageHandler.language" (the column's name; writing a name chooses it).
void RegisterLocalizationInspectorPaths();
