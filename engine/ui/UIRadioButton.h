// UIRadioButton: a check box that belongs to a group in which checking one
// member unchecks the others.
#pragma once

#include <string_view>

#include "engine/ui/UICheckBox.h"

struct UIRadioGroup;

class UIRadioButton : public UICheckBox {
public:
    /// An unchecked radio button named name, in no group.
    explicit UIRadioButton(std::u16string_view name);
    /// Leaves its group; the owner deletes the group, and the members still
    /// in it lose their link to it.
    ~UIRadioButton() override;

    /// Unchecking does nothing. Checking unchecks every other member of the
    /// group (frame 0), then checks this one (frame 1); no events.
    void SetChecked(bool checked) override;

    /// Joins group (throws "m_lpRadioGroup == NULL" when the button is in a
    /// group already, "thisGroup != NULL" for null). The first member becomes
    /// the owner, takes the group over and is checked; every member is
    /// appended to the member list.
    void JoinGroup(UIRadioGroup* thisGroup);

    UIRadioGroup* m_lpRadioGroup = nullptr;  ///< the group it belongs to (owned when it is the owner)
};
