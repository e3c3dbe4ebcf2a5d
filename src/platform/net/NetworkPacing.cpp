/*
 * Holds back the end of a frame while game time has run ahead of real time and a web request is
 * unanswered. The first request fixes a pair of anchors, one per clock, and EndOfFrame sleeps off
 * the difference measured from them. Only the counter is atomic, so RequestStarted and EndOfFrame
 * belong on one thread.
 */
#include "platform/net/NetworkPacing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace tl {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> g_awaited{0};
bool g_enabled = false;
bool g_installed = false;
bool g_pacing = false;
Clock::time_point g_wallAnchor;
double g_gameAnchor = 0.0;

}  // namespace

void NetworkPacing::Enable(bool enable) { g_enabled = enable; }

void NetworkPacing::RequestStarted() {
    // Counted even while pacing is off, so that starts and answers stay balanced if it is enabled
    // later.
    ++g_awaited;
    if (!g_enabled) return;
    if (!g_installed) {
        g_installed = true;
        Engine::Get().AddHook(Engine::Phase::EndOfFrame, [] { EndOfFrame(); });
    }
    if (g_pacing) return;
    g_pacing = true;
    g_wallAnchor = Clock::now();
    g_gameAnchor = Time::unscaledTime();
}

void NetworkPacing::RequestAnswered() { --g_awaited; }

void NetworkPacing::EndOfFrame() {
    if (!g_pacing) return;
    // Game time 0.05 s and wall time 0.02 s past the anchors give a sleep of about 0.03 s.
    const double ahead = (Time::unscaledTime() - g_gameAnchor) -
                         std::chrono::duration<double>(Clock::now() - g_wallAnchor).count();
    // Never more than one long frame at a time, whatever the clock did meanwhile.
    if (ahead > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(ahead, Time::kMaximumDeltaTime)));
    // Tested after the sleep, so the frame that sees the last answer is still held back.
    if (g_awaited <= 0) g_pacing = false;
}

}  // namespace tl
