#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"

namespace tl {

// Lazy singleton access: `T::Instance()` answers the component in the slot, or, when the
// slot is empty (or its component was destroyed), the first T on an active object of the
// loaded scenes, which it then keeps. Answers nullptr when there is none: callers check.
template <class T>
class LazySingleton {
public:
    static T* Instance() {
        if (!_instance) _instance = Ref<T>(Engine::Get().FindObjectOfType<T>());
        return _instance.get();
    }
    static void SetInstance(T* instance) { _instance = Ref<T>(instance); }
    static bool HasInstance() { return static_cast<bool>(_instance); }

protected:
    static inline Ref<T> _instance;
};

}  // namespace tl
