// One-instance classes: Singleton<T> keeps the one registered T of the
// process; T's constructor registers it and its destructor clears it.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Exception.h"

/// The run-time type name of a type, as the compiler's type information spells it (demangled).
std::u16string TypeNameOf(const char* mangled);

template <class T>
class Singleton {
public:
    /// The registered object; throws "Singleton is empty" when there is none.
    static T* Instance() {
        if (!s_lpInstance) BV_THROW(u"Singleton is empty", u"Singleton<T>");
        return static_cast<T*>(s_lpInstance);
    }
    /// Whether an object is registered.
    static bool Exists() { return s_lpInstance != nullptr; }

protected:
    Singleton() {
        if (s_lpInstance) {
            const std::u16string source = TypeNameOf(typeid(Singleton<T>*).name());
            throw new Exception(u"Singleton class already exists. No two singleton classes could be instantiated",
                                source.c_str(), nullptr, __LINE__, BV_WFILE);
        }
        s_lpInstance = this;
    }
    ~Singleton() { s_lpInstance = nullptr; }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline Singleton<T>* s_lpInstance = nullptr;
};
