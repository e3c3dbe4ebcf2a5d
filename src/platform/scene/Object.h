#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tl {

// Base of everything that lives in a scene. Each object carries a life token so that
// references (Ref<T>) can tell when it has been destroyed, the way game code tests a
// reference against nothing before use.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return id_; }
    std::weak_ptr<void> LifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
    std::uint64_t id_;
};

// A non-owning reference that reads as nothing once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) token_ = object->LifeToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace tl
