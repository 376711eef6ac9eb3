// The dynamic type of the object a pointer (raw or smart) points to, for tests that
// check which class a factory built.
#pragma once

#include <typeindex>
#include <typeinfo>

namespace testing_support {

template <class Pointer>
std::type_index DynamicTypeOf(const Pointer& pointer) {
    // Through a reference, so the operand of typeid has no call in it.
    const auto& object = *pointer;
    return std::type_index(typeid(object));
}

}  // namespace testing_support
