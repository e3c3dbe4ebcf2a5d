#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Log.h"

namespace tl {

// A list of listeners that an interface control calls: a button's click, a slider's value.
// Listeners run in the order they were added; one that throws is logged and the others
// still run. Listeners may add or remove listeners while the event runs; the change applies
// from the next call.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        const int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> copy = listeners_;
        for (const Entry& e : copy) {
            if (!e.fn) continue;
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string("Interface event listener failed: ") + ex.what());
            } catch (...) {
                Log::Error("Interface event listener failed");
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace tl
