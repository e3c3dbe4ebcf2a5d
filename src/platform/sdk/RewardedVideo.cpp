/*
 * Answers each video request with "watched" from an input-phase hook that the first Show installs.
 * Show queues the callback with its owner's life token, and Answer later runs the queue in request
 * order. Reset leaves the hook installed, so it is added once per process.
 */
#include "platform/sdk/RewardedVideo.h"

#include <memory>
#include <utility>

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Object.h"

namespace tl {

namespace {

struct Pending {
    // Tells "no owner given" from "owner gone": an unset weak_ptr also reports expired, so without
    // this flag ownerless requests would be dropped.
    bool hasOwner = false;
    std::weak_ptr<void> owner;
    RewardedVideo::Done done;
};

struct State {
    bool installed = false;
    std::vector<Pending> pending;
    std::vector<std::string> requests;
};

State& S() {
    static State s;
    return s;
}

void Answer() {
    State& s = S();
    if (s.pending.empty()) return;
    // Answers may ask for another video; that one is answered next frame.
    std::vector<Pending> due = std::move(s.pending);
    // A moved-from vector has no guaranteed contents, so it is emptied before callbacks can push
    // to it.
    s.pending.clear();
    for (Pending& p : due) {
        if (p.hasOwner && p.owner.expired()) continue;
        if (p.done) p.done(true);
    }
}

}  // namespace

void RewardedVideo::Show(const std::string& placement, const Object* owner, Done done) {
    State& s = S();
    if (!s.installed) {
        s.installed = true;
        Engine::Get().AddHook(Engine::Phase::Input, [] { Answer(); });
    }
    Log::Info("Rewarded video: " + placement);
    s.requests.push_back(placement);
    Pending p;
    p.hasOwner = owner != nullptr;
    if (owner) p.owner = owner->LifeToken();
    p.done = std::move(done);
    s.pending.push_back(std::move(p));
}

const std::vector<std::string>& RewardedVideo::Requests() { return S().requests; }

void RewardedVideo::Reset() {
    S().pending.clear();
    S().requests.clear();
}

}  // namespace tl
