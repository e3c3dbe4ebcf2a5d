/*
 * Queues named messages from any thread and hands them to components on scene objects from the
 * engine's input phase. Send appends under the lock; Install hooks Deliver into the frame once,
 * and Deliver empties the queue and calls the receivers. Reset drops queued messages but leaves
 * the hook in place, so a later Install adds no second one.
 */
#include "platform/sdk/NativeMessages.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

namespace tl {

namespace {

struct Message {
    std::string object;
    std::string method;
    std::string argument;
};

struct Queue {
    std::mutex lock;
    std::deque<Message> messages;
    bool hooked = false;  // game thread only
};

Queue& Q() {
    static Queue* q = new Queue();  // answers may come while the process ends
    return *q;
}

}  // namespace

void NativeMessages::Send(const std::string& objectName, const std::string& method, const std::string& argument) {
    Queue& q = Q();
    std::lock_guard<std::mutex> hold(q.lock);
    q.messages.push_back({objectName, method, argument});
}

void NativeMessages::Install() {
    Queue& q = Q();
    if (q.hooked) return;
    q.hooked = true;
    Engine::Get().AddHook(Engine::Phase::Input, [] { Deliver(); });
}

void NativeMessages::Deliver() {
    std::deque<Message> due;
    {
        std::lock_guard<std::mutex> hold(Q().lock);
        // The lock is held only for the swap. A receiver may therefore call Send from its handler
        // without deadlocking on the non-recursive mutex, and that message waits for the next
        // Deliver.
        due.swap(Q().messages);
    }
    for (const Message& m : due) {
        // Messages go to the active object of that name, as the engine finds it.
        GameObject* target = GameObject::Find(m.object);
        // Stays false both when no object is found and when the object has no receiver component;
        // either way the message is dropped after the warning, not retried.
        bool taken = false;
        if (target) {
            for (Component* c : target->GetComponents<Component>()) {
                auto* receiver = dynamic_cast<NativeMessageReceiver*>(c);
                if (!receiver) continue;
                taken = true;
                receiver->OnNativeMessage(m.method, m.argument);
            }
        }
        if (!taken) Log::Warning("Native answer " + m.method + "(" + m.argument + ") for \"" + m.object + "\": no receiver");
    }
}

void NativeMessages::Reset() {
    std::lock_guard<std::mutex> hold(Q().lock);
    Q().messages.clear();
}

}  // namespace tl
