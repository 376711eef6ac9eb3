#include "core/XmlSavable.h"

iWideString Attributes::operator[](const iWideString& name) const {
    iWideString value;
    const auto it = find(name);
    if (it != end()) value.Setf(L"%s", it->second);
    return value;
}
