/*
 * Checks the sign at an offer zone one frame at a time: which of its three arrows it lights, how
 * far that arrow moves, and how its colour blinks. Sign() builds a zone, its trigger properties
 * and a sign with three arrows, and fills the sign's public fields by hand before a frame has run.
 * The first frame then makes the sign pick its arrow and give it a blinking material, so each test
 * runs Frames(1) before it looks at anything. Renderer() reaches into the arrows Sign() built, and
 * the fixture's lit material shows that blinking leaves the shared one alone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "world/TrackChangerIndicator.h"
#include "world/TriggerPropertiesForTrain.h"

namespace {

using D = eDIRECTION_TO_CHANGE;

const glm::vec4 kBlinkA{0.2f, 1.0f, 0.3f, 1.0f};
const glm::vec4 kBlinkB{1.0f, 0.9f, 0.5f, 1.0f};

// An offer zone with its sign: three arrows, each with a renderer on a child (as the looks
// are built), an unlit material of its own and the one lit material they share.
class TrackChangerIndicatorTest : public EngineTest {
protected:
    // Leaves _script unset on purpose: the first test expects the sign to have found the zone's
    // properties itself after one frame.
    TrackChangerIndicator* Sign(eTRIGGER_STATE kind, D direction, bool fake = false) {
        tl::GameObject* zone = tl::GameObject::Create("Offer");
        auto* props = zone->AddComponent<TriggerPropertiesForTrain>();
        props->mTriggerState = kind;
        props->mDirection = direction;
        if (fake) {
            props->mb_IsFakeDirectionAvalaiable = true;
            // The false side is the opposite of the real one, so a sign that followed it would
            // light arrow 1 where the trick case expects arrow 2.
            props->mFakeDirection = direction == D::Left ? D::Right : D::Left;
        }
        auto* sign = zone->AddComponent<TrackChangerIndicator>();
        // Replaced on every call, so a comparison with lit holds only for the sign built last.
        lit = tl::Material::Make("Lit", kBlinkA, tl::Material::Shader::Unlit);
        for (std::size_t i = 0; i < 3; ++i) {
            tl::GameObject* arrow = tl::GameObject::Create("Arrow" + std::to_string(i), zone);
            // Each arrow starts at x 0, which makes the -0.2 expected later the sign's own doing.
            arrow->transform().SetLocalPosition(glm::vec3(0.0f, 0.8f * static_cast<float>(i), 0.3f));
            tl::GameObject::Create("Look", arrow)->AddComponent<tl::MeshRenderer>();
            sign->_PathIndicator[i] = tl::Ref<tl::GameObject>(arrow);
            sign->_RedMaterial[i] = tl::Material::Make("Unlit" + std::to_string(i), glm::vec4(0.5f, 0.1f, 0.1f, 1.0f));
            sign->_GreenMaterial[i] = lit;
        }
        sign->_color1 = kBlinkA;
        sign->_color2 = kBlinkB;
        return sign;
    }
    // The renderer sits on the arrow's first child, as Sign() builds it; an arrow without a child
    // would not do here.
    static tl::MeshRenderer* Renderer(TrackChangerIndicator* sign, std::size_t i) {
        return sign->_PathIndicator[i]->transform().GetChild(0)->gameObject()->GetComponent<tl::MeshRenderer>();
    }

    std::shared_ptr<tl::Material> lit;
};

TEST_F(TrackChangerIndicatorTest, TheFirstTickLightsOnlyTheJunctionsOwnArrowAndMovesItOut) {
    struct Case {
        const char* name;
        eTRIGGER_STATE kind;
        D direction;
        bool fake;
        int litArrow;  // -1: none
    };
    const Case cases[] = {
        {"offer to the left", eTRIGGER_STATE::DirectionChangeEnable, D::Left, false, 1},
        {"offer to the right", eTRIGGER_STATE::DirectionChangeEnable, D::Right, false, 2},
        {"trick offer: the sign keeps the junction's own side", eTRIGGER_STATE::DirectionChangeEnable, D::Right, true, 2},
        {"withdraw zone", eTRIGGER_STATE::DirectionChangeDisable, D::Right, false, -1},
        {"speed limit", eTRIGGER_STATE::SpeedLimiter, D::Left, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackChangerIndicator* sign = Sign(c.kind, c.direction, c.fake);
        Frames(1);
        EXPECT_EQ(sign->_script, sign->GetComponent<TriggerPropertiesForTrain>());
        for (std::size_t i = 0; i < 3; ++i) {
            const bool isLit = static_cast<int>(i) == c.litArrow;
            const glm::vec3 at = sign->_PathIndicator[i]->transform().localPosition();
            // For an offer to the right, arrow 2 is expected at (-0.2, 1.6, 0.3) and the other two
            // exactly where they were built.
            EXPECT_EQ(at, glm::vec3(isLit ? -0.2f : 0.0f, 0.8f * static_cast<float>(i), 0.3f)) << "arrow " << i;
            if (isLit) {
                EXPECT_EQ(Renderer(sign, i)->sharedMaterial, sign->_MaterialForEnabled) << "its own copy, which blinks";
                EXPECT_NE(sign->_MaterialForEnabled, lit);
                EXPECT_EQ(sign->_MaterialForEnabled->shader, tl::Material::Shader::Unlit);
            } else {
                EXPECT_EQ(Renderer(sign, i)->sharedMaterial, sign->_RedMaterial[i]) << "arrow " << i;
            }
        }
        if (c.litArrow < 0) {
            EXPECT_EQ(sign->_MaterialForEnabled, nullptr);
            // Two seconds, time for about four changes if a sign without a lit arrow blinked after
            // all.
            Frames(120);
            EXPECT_EQ(sign->colorTag, 0) << "never blinks";
        }
        // Each case removes its zone and runs a frame before the next one builds its own.
        tl::Destroy(sign->gameObject());
        Frames(1);
    }
}

TEST_F(TrackChangerIndicatorTest, TheLitArrowBlinksEveryHalfSecondAndSettlesWhenHidden) {
    TrackChangerIndicator* sign = Sign(eTRIGGER_STATE::DirectionChangeEnable, D::Right);
    Frames(1);
    // A plain pointer into the material the sign holds, valid while the sign keeps it.
    tl::Material* m = sign->_MaterialForEnabled.get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color, kBlinkA);
    // Over three seconds the colour changes every half second (30 frames, or 31 where the
    // frame times add up to a hair under half a second), between the two colours in turn.
    std::vector<int> changes;
    glm::vec4 shown = m->color;
    // Counting starts at 2 because the first frame has already run, so the numbers in changes are
    // frames since the sign was built.
    for (int frame = 2; frame <= 180; ++frame) {
        Frames(1);
        if (m->color == shown) continue;
        // The colour must jump straight to the other one; a blended shade in between would fail
        // here.
        EXPECT_EQ(m->color, shown == kBlinkA ? kBlinkB : kBlinkA);
        shown = m->color;
        changes.push_back(frame);
    }
    // Five changes take about 155 frames even at 31 frames each, which fits into the 180 watched.
    ASSERT_GE(changes.size(), 5u);
    EXPECT_GE(changes[0], 30);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        EXPECT_GE(changes[i] - changes[i - 1], 30);
        EXPECT_LE(changes[i] - changes[i - 1], 31);
    }
    // The sign has to be showing its second colour before it is hidden, or the last check would
    // pass without anything having been reset.
    if (m->color == kBlinkA) Frames(31);
    ASSERT_EQ(m->color, kBlinkB);
    EXPECT_EQ(lit->color, kBlinkA) << "the shared lit material never blinks";
    // Thrown: the level hides the offer zone, and the arrow is left in its first colour.
    sign->gameObject()->SetActive(false);
    EXPECT_EQ(m->color, kBlinkA);
}

}  // namespace
