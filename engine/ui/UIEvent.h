// The record a control hands to its event handlers, the handler type, and
// the numbers of the six event types.
#pragma once

#include <cstdint>

/// The number of event slots of every control.
constexpr int EVENT_COUNT = 6;

/// Event types (the index of a control's event slot).
constexpr int EVENT_CLICK = 0;          ///< mouse-up, a default key, a list double click, a scroll arrow
constexpr int EVENT_VALUE_CHANGED = 1;  ///< check state, edit text, scroll position, list selection
constexpr int EVENT_CHAR = 2;           ///< a typed character (hot spot)
constexpr int EVENT_UNUSED = 3;         ///< no control fires it
constexpr int EVENT_LOST_FOCUS = 4;     ///< edit box
constexpr int EVENT_GOT_FOCUS = 5;      ///< edit box

/// Mouse buttons as the controls receive them.
constexpr int UI_BUTTON_LEFT = 0;
constexpr int UI_BUTTON_RIGHT = 2;

/// What an event carries. The sender zeroes it and fills the fields the event
/// names; FireEvent fills in the context registered with the handler.
struct UIEventArgs {
    std::uintptr_t context = 0;   ///< the value registered together with the handler
    std::int32_t reserved = 0;    ///< always 0
    std::int32_t value = 0;       ///< new value: check state, list index, scroll position, arrow direction
    char16_t character = 0;       ///< the typed character
    std::int32_t mouseButton = 0; ///< 0 left, 2 right (sprite, hot spot, credits roll); 0 elsewhere
};

/// A handler of control events: the firing control's name and the record.
using UIEventHandler = void (*)(const char16_t* name, UIEventArgs* args);
