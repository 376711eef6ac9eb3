// The system's own exact-type test. Each class that takes part answers CastTo
// only for its own identity token, never for its bases, so the test tells the
// exact class of an object.
#pragma once

template <class T>
struct CompileTimeId {
    // Only the address matters: one byte per instantiation, unique in the program.
    static inline const char Cookie = 0;
};

template <class T>
constexpr const void* TypeCookie() {
    return &CompileTimeId<T*>::Cookie;
}

class TypeAware {
public:
    virtual const void* CastTo(const void* token) const {
        (void)token;
        return nullptr;
    }
    virtual ~TypeAware() = default;
};

// The one-line override every participating class carries.
#define IMPLEMENT_TYPE_AWARE(Class)                                                                 \
    const void* CastTo(const void* token) const override {                                          \
        return token == &CompileTimeId<Class*>::Cookie ? static_cast<const Class*>(this) : nullptr; \
    }

// Exact-type cast: the object as a T when it is of exactly class T, else null.
template <class T>
T* DynamicCast(TypeAware* object) {
    return object ? static_cast<T*>(const_cast<void*>(object->CastTo(&CompileTimeId<T*>::Cookie))) : nullptr;
}
template <class T>
const T* DynamicCast(const TypeAware* object) {
    return object ? static_cast<const T*>(object->CastTo(&CompileTimeId<T*>::Cookie)) : nullptr;
}
