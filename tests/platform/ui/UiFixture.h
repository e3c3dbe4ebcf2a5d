/*
 * Gives interface tests a known starting state and the means to send touches and see what arrives.
 * The fixture resets the static state of the screen, input, event system and tweens around each
 * test, so nothing leaks into the next. Touches go in through Input and are handled as frames run;
 * a recorder attached to an object turns the callbacks it gets into text lines that a test can
 * compare.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Screen.h"
#include "support/EngineFixture.h"

// An empty world with a 1920 x 1080 screen, no fingers down and no tweens running.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Screen::Reset();
        tl::Input::Reset();
        tl::EventSystem::Reset();
        tl::Tween::Reset();
    }
    void TearDown() override {
        // The base fixture goes last, mirroring SetUp, so these resets still run inside a standing
        // engine.
        tl::Input::Reset();
        tl::EventSystem::Reset();
        tl::Tween::Reset();
        tl::Screen::Reset();
        EngineTest::TearDown();
    }

    // A finger tap: down in one frame, up in the next.
    void Tap(glm::vec2 at, int finger = 0) {
        tl::Input::InjectTouch(finger, tl::TouchPhase::Began, at);
        Frames(1);
        tl::Input::InjectTouch(finger, tl::TouchPhase::Ended, at);
        Frames(1);
    }
};

// Writes down every pointer callback its object receives, in order.
struct PointerRecorder : tl::Component {
    // Optional and not owned: several recorders can share one list to show the order of callbacks
    // across objects, and the list must outlive them.
    std::vector<std::string>* log = nullptr;
    std::vector<std::string> own;
    void Note(const std::string& what) {
        const std::string line = name() + "." + what;
        own.push_back(line);
        if (log) log->push_back(line);
    }
    void OnPointerDown(const tl::PointerEventData&) override { Note("down"); }
    void OnPointerUp(const tl::PointerEventData&) override { Note("up"); }
    void OnPointerClick(const tl::PointerEventData&) override { Note("click"); }
    void OnPointerEnter(const tl::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const tl::PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(const tl::PointerEventData&) override { Note("begindrag"); }
    void OnDrag(const tl::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(const tl::PointerEventData&) override { Note("enddrag"); }
    int Count(const std::string& what) const {
        int n = 0;
        // Compares with the current name, so lines noted before the object was renamed are not
        // counted.
        for (const auto& l : own) n += l == name() + "." + what;
        return n;
    }
};
