/*
 * Numbers objects from 1 and gives each its own life token.
 */
#include "platform/scene/Object.h"

#include <atomic>

namespace tl {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<char>(0)), id_(g_nextId++) {}
Object::~Object() = default;

}  // namespace tl
