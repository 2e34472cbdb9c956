// Test helpers for the engine's thrown errors (header only, for the test
// programs that link the engine): catching the Exception a call throws, and
// reading its parameters or its whole text.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Exception.h"
#include "platform/system/Text.h"

namespace bvtest {

/// Runs f and returns the Exception it throws (owned by the caller), or null.
template <class F>
std::unique_ptr<Exception> CatchException(F f) {
    try {
        f();
    } catch (Exception* e) {
        return std::unique_ptr<Exception>(e);
    }
    return nullptr;
}

/// The parameters text of an exception ("" when there are none).
inline std::u16string ParametersOf(const Exception& e) {
    return e.GetParameters() && e.GetParameters()->Get() ? std::u16string(e.GetParameters()->Get()) : std::u16string();
}

/// The description and parameters of the Exception f throws, as UTF-8
/// ("<nothing thrown>" when it returns normally).
inline std::string ThrownText(const std::function<void()>& f) {
    try {
        f();
    } catch (Exception* e) {
        std::u16string text = e->GetDescription();
        if (e->GetParameters() && e->GetParameters()->Get()) text += u" | " + std::u16string(e->GetParameters()->Get());
        delete e;
        return platform::ToUtf8(text);
    }
    return "<nothing thrown>";
}

}  // namespace bvtest
