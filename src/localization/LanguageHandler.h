#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "localization/LanguageListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The current language and the texts of the interface. The current language is a column of
// the language table, kept in the preference "LanguageIndex"; on the first start it is the
// device's language when the table has it. Every active Observer is registered here and gets
// its text whenever the language changes, and once when a scene has finished loading (the
// observers of a scene being built wait for that one broadcast).
//
// The handler lives on the run's localization object, made with the run's other objects
// (`EnsureCreated`) whatever scene the run starts in, and survives every scene load.
class LanguageHandler : public tl::Component, public tl::LazySingleton<LanguageHandler> {
public:
    static constexpr const char* kObjectName = "Localization";
    // The stored key of the current language, as PreferenceKeys lists it. Spelt here too
    // because localization sits below the game's shared state, so that every folder above,
    // the services included, can ask for a text.
    static constexpr const char* kLanguageIndexKey = "LanguageIndex";

    static inline std::vector<LanguageListener*> observers;
    static inline bool isSceneLoading = true;

    // The stored column ("LanguageIndex", 0 when absent); writing stores it.
    static int currentLanguageIndex();
    static void SetCurrentLanguageIndex(int index);
    // The column in use: the stored one, or 0 when that is not a column of the table.
    static int CurrentColumn();
    // The text of `key` in the current language; empty when the table has no such key.
    static std::string GetCurrentLanguageText(const std::string& key);
    // The text of `key` with its places {0}, {1}, ... filled by `values` in order, so each
    // language puts a number where its grammar wants it ("Level {0}", "Уровень {0}").
    static std::string Format(const std::string& key, std::initializer_list<std::string> values);
    // The table's language names, upper case, in column order.
    static std::vector<std::string> LanguageNames();

    // Stores `index` as the current language and relabels everything.
    void SetLanguageIndex(int index);
    // Chooses the language by its name (any case); a name the table lacks leaves the choice.
    void SetLanguageIndex(const std::string& name);
    // The first start's choice: the stored language, else the device's.
    void SetLanguageIndex();
    static void UpdateLanguageText();
    void OnLanguageChanged() { UpdateLanguageText(); }

    static void AddObserver(LanguageListener* observer);
    static void RemoveObserver(LanguageListener* observer);

    // Makes the run's localization object (the table's reader and this handler) unless it exists.
    static void EnsureCreated();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int loadedListener_ = -1;
    int unloadedListener_ = -1;
};
