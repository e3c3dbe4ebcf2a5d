/*
 * Hands out ids counting up from 1, so 0 is never issued, and queues released ones until
 * TakeReleased swaps them out.
 */
#include "platform/render/GpuResources.h"

namespace tl {
namespace {
std::uint64_t g_next = 1;
std::vector<std::uint64_t> g_released;
}  // namespace

std::uint64_t GpuResources::NextId() { return g_next++; }
void GpuResources::Released(std::uint64_t id) { g_released.push_back(id); }
std::vector<std::uint64_t> GpuResources::TakeReleased() {
    std::vector<std::uint64_t> out;
    out.swap(g_released);
    return out;
}

}  // namespace tl
