/*
 * Keeps an endless railway line going by moving a fixed set of pieces. Start parks the other
 * pieces and switches on the start piece's zone; each SetToNextPattern call then picks a piece,
 * puts it at the head of the one behind, joins the rails and switches on the new piece's zone.
 * OnTrainEnteredNextPiece later changes sky, lights and weather. The same id indexes Patterns,
 * weatherOfPattern, skyboxes and lights, so these lists must share one order.
 */
#include "world/PatternManager.h"

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RailTrack.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "world/PatternScript.h"

namespace {

void SetZone(PatternScript* piece, bool on) {
    if (!piece) return;
    if (tl::GameObject* zone = piece->nextPatternGenerate.get())
        if (auto* box = zone->GetComponent<tl::BoxCollider>()) box->SetEnabled(on);
}

}  // namespace

PatternScript* PatternManager::PieceAt(int id) const {
    if (id < 0 || id >= static_cast<int>(Patterns.size())) return nullptr;
    return Patterns[static_cast<std::size_t>(id)].get();
}

void PatternManager::Start() {
    started_ = true;
    const int count = static_cast<int>(Patterns.size());
    if (count == 0) {
        tl::Log::Error("PatternManager: the endless line has no pieces");
        return;
    }
    startPatternID = 2;
    if (startPatternID >= count) {
        tl::Log::Warning("PatternManager: fewer than three pieces; the line starts on piece 0");
        startPatternID = 0;
    }
    ApplyLook(startPatternID);
    for (int id = 0; id < count; ++id) {
        PatternScript* piece = PieceAt(id);
        if (!piece) continue;
        if (id != startPatternID) piece->transform()->SetPosition(glm::vec3(kParkedX, 0.0f, 0.0f));
        SetZone(piece, false);
    }
    // The parked pieces' zones must not linger where the start piece is.
    tl::Physics::SyncTransforms();
    // Equal ids make the first placement follow the start piece in both modes, as each takes the
    // piece behind from the old nextPatternId.
    nextPatternId = previousPatternId = startPatternID;
    // Before the first placement the train is on the start piece: it is the only recent one.
    currentPatternId = startPatternID;
    trainPatternId = startPatternID;
    SetZone(PieceAt(startPatternID), true);
}

int PatternManager::RequestToGenerateRandomNumber(int previous, int current, int size) {
    int allowed = 0;
    for (int k = 0; k < size; ++k) allowed += (k != previous && k != current) ? 1 : 0;
    // Without this check the loop below would never end. With two pieces, previous 0 and current
    // 1, the answer is (1 + 1 + 2) % 2 = 0, the piece after the current one.
    if (allowed == 0) {
        tl::Log::Error("PatternManager: " + std::to_string(size) + " pieces leave none to choose at random");
        return size > 0 ? (current + 1 + size) % size : 0;
    }
    int draw = 0;
    do {
        draw = tl::Random::Range(0, size);
    } while (draw == previous || draw == current);
    return draw;
}

void PatternManager::SetToNextPattern() {
    const int count = static_cast<int>(Patterns.size());
    if (count == 0) return;
    int behind = 0;
    if (PatternsGeneration == ePATTERN_GENERATION::Queue) {
        // With four pieces and nextPatternId 3, piece 3 becomes the one behind, 4 wraps to 0 and
        // LapCount goes up.
        previousPatternId = nextPatternId;
        nextPatternId = nextPatternId + 1;
        if (nextPatternId >= count) {
            nextPatternId = 0;
            ++LapCount;
        }
        // The train is on the piece whose zone fired.
        currentPatternId = previousPatternId;
        behind = previousPatternId;
    } else {
        // The ids move along by one: the old next piece becomes the current one, and the draw
        // avoids it and the one before it. From 2, 2, 2 the first draw leaves out only 2.
        previousPatternId = currentPatternId;
        currentPatternId = nextPatternId;
        randonNum = RequestToGenerateRandomNumber(previousPatternId, currentPatternId, count);
        nextPatternId = randonNum;
        behind = currentPatternId;
    }
    Attach(nextPatternId, behind);
    // Switched on only after Attach has moved the piece, so the zone doesn't come on at its old
    // place.
    SetZone(PieceAt(nextPatternId), true);
    OnRequestToResetTrack();
    RequestToEnableEffect(currentPatternId, false);
    ++placedCount;
    tl::Log::Info("PatternManager: piece " + std::to_string(nextPatternId) + " placed after piece " + std::to_string(behind));
    PiecePlaced.Raise(nextPatternId);
}

void PatternManager::Attach(int id, int behind) {
    PatternScript* piece = PieceAt(id);
    PatternScript* before = PieceAt(behind);
    // A lone piece comes round as its own predecessor and can't be joined to itself.
    if (!piece || !before || piece == before) return;
    if (tl::GameObject* head = before->head.get()) {
        piece->transform()->SetPosition(head->transform().position());
        piece->transform()->SetRotation(head->transform().rotation());
    }
    tl::RailTrack* last = before->lastTrack.get();
    tl::RailTrack* first = piece->firstTrack.get();
    // A piece used before may still be joined to the one it followed then.
    if (first) first->Disconnect(tl::RailEnd::Start);
    // Until the piece after it is placed, this piece's line ends where it ends.
    if (tl::RailTrack* end = piece->lastTrack.get()) end->Disconnect(tl::RailEnd::End);
    // Its zones count where the piece now is from the next physics step on.
    tl::Physics::SyncTransforms();
    if (last && first) last->ConnectTo(first);
    else tl::Log::Error("PatternManager: piece " + std::to_string(id) + " cannot be joined to the line");
}

void PatternManager::OnRequestToResetTrack() {
    if (PatternScript* piece = PieceAt(nextPatternId)) piece->OnRequestToResetTrack();
}

void PatternManager::RequestToEnableEffect(int currentPattern, bool isTunnelEnter) {
    for (auto& p : particles)
        if (tl::GameObject* g = p.get()) g->SetActive(false);
    // Drawn before isTunnelEnter is looked at, so each call uses one random number. An effect
    // needs a draw of 51 or more.
    const int draw = tl::Random::Range(0, 100);
    if (draw <= 50 || isTunnelEnter) return;
    if (currentPattern < 0 || currentPattern >= static_cast<int>(weatherOfPattern.size())) return;
    const int effect = weatherOfPattern[static_cast<std::size_t>(currentPattern)];
    if (effect < 0 || effect >= static_cast<int>(particles.size())) return;
    if (tl::GameObject* g = particles[static_cast<std::size_t>(effect)].get()) g->SetActive(true);
}

// The next piece is placed while the train is still on the one behind, so its look waits for this
// call.
void PatternManager::OnTrainEnteredNextPiece() {
    trainPatternId = nextPatternId;
    ApplyLook(nextPatternId);
}

void PatternManager::ApplyLook(int id) {
    for (int k = 0; k < static_cast<int>(Patterns.size()); ++k)
        if (PatternScript* piece = PieceAt(k))
            for (auto& weather : piece->_themeWeather)
                if (tl::GameObject* g = weather.get()) g->SetActive(k == id);
    // With no skybox for id the render settings stay as they are; with no light for it, the listed
    // lights all stay off.
    if (id >= 0 && id < static_cast<int>(skyboxes.size())) tl::RenderSettings::Current() = skyboxes[static_cast<std::size_t>(id)];
    for (auto& light : lights)
        if (tl::GameObject* g = light.get()) g->SetActive(false);
    if (id >= 0 && id < static_cast<int>(lights.size()))
        if (tl::GameObject* g = lights[static_cast<std::size_t>(id)].get()) g->SetActive(true);
}
