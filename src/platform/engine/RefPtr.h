// An owning handle on a reference-counted engine object: it holds one reference and
// releases it when it goes. MakeRef builds an object and takes over the reference it
// is born with, so a new object held by one handle dies with that handle.
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Shares an object someone else holds: takes a reference of its own.
    explicit RefPtr(T* object) : m_object(object) {
        if (m_object) m_object->Retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(static_cast<T*>(other.Get())) {}
    template <class U>
    RefPtr(RefPtr<U>&& other) noexcept : m_object(other.Detach()) {}
    ~RefPtr() { Reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Takes over a reference the caller already owns (no Retain).
    static RefPtr Adopt(T* object) {
        RefPtr p;
        p.m_object = object;
        return p;
    }
    // Gives the reference up to the caller, who must release it.
    T* Detach() { return std::exchange(m_object, nullptr); }

    void Reset() {
        if (T* object = std::exchange(m_object, nullptr)) object->Release();
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_object == b.m_object; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.m_object == nullptr; }

private:
    T* m_object = nullptr;
};

template <class T, class... Args>
RefPtr<T> MakeRef(Args&&... args) {
    return RefPtr<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace engine
