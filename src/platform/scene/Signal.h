#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"

namespace tl {

// A notification that one part of the game raises and others answer, so that whoever raises
// it never needs to know who listens. A listener belongs to the object that connected it and
// is dropped once that object is destroyed; listeners run in the order they connected, and
// one connected while the signal is being raised first hears the next raise.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    void Connect(const Object* owner, Handler handler) {
        if (!owner || !handler) return;
        // Listeners of destroyed owners go here too, so a signal that is seldom raised does not
        // collect one per level played.
        if (raising_ == 0) Compact();
        listeners_.push_back({owner, owner->LifeToken(), std::move(handler)});
    }

    // Drops every listener `owner` connected.
    void Disconnect(const Object* owner) {
        for (Listener& l : listeners_) {
            if (l.owner == owner) l.Drop();
        }
        if (raising_ == 0) Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copied: the handler may connect listeners, which can move the list.
            Listener l = listeners_[i];
            if (l.Alive()) l.handler(args...);
        }
        if (--raising_ == 0) Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const Listener& l : listeners_) n += l.Alive() ? 1 : 0;
        return n;
    }

private:
    struct Listener {
        const Object* owner = nullptr;
        std::weak_ptr<void> life;
        Handler handler;

        bool Alive() const { return owner && !life.expired() && handler; }
        void Drop() {
            owner = nullptr;
            handler = nullptr;
        }
    };

    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return !l.Alive(); });
    }

    std::vector<Listener> listeners_;
    int raising_ = 0;
};

// Something a higher layer of the game keeps and a lower one reads without naming its keeper:
// the lower layer declares the type (deriving from Provided<T>) and asks T::Current(); the
// keeper says once, with Provide, how to find the current one. Until then there is none.
template <class T>
class Provided {
public:
    static T* Current() {
        const auto& source = Source();
        return source ? source() : nullptr;
    }
    static void Provide(std::function<T*()> source) { Source() = std::move(source); }

private:
    static std::function<T*()>& Source() {
        static std::function<T*()> source;
        return source;
    }
};

}  // namespace tl
