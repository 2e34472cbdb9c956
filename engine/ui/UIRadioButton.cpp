// UIRadioButton: group membership, group ownership and checking one member
// of the group.
#include "engine/ui/UIRadioButton.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/ui/UIRadioGroup.h"

UIRadioButton::UIRadioButton(std::u16string_view name) : UICheckBox(name) {}

UIRadioButton::~UIRadioButton() {
    UIRadioGroup* group = m_lpRadioGroup;
    if (!group) return;
    m_lpRadioGroup = nullptr;
    // The owner unlinks the others before the delete, because the loop walks the group's own list
    // and their destructors would otherwise follow a dead pointer.
    if (group->m_lpOwner == this) {
        // The members that outlive the owner keep no link to the deleted group.
        for (UIRadioButton* member : group->m_Members)
            if (member != this) member->m_lpRadioGroup = nullptr;
        delete group;
    } else {
        std::erase(group->m_Members, this);
    }
}

void UIRadioButton::SetChecked(bool checked) {
    // Ignoring this keeps a group from ending up with no checked member; the choice moves only by
    // checking another button.
    if (!checked) return;
    if (m_lpRadioGroup) {
        for (UIRadioButton* member : m_lpRadioGroup->m_Members) {
            if (member == this) continue;
            // Written directly, because SetChecked(false) returns without doing anything.
            member->m_bChecked = false;
            member->SetFrame(kFrameUnchecked);
        }
    }
    SetFrame(kFrameChecked);
    m_bChecked = true;
}

// The group must come from new, as the owner's destructor deletes it. Later members join without
// changing which button is checked.
void UIRadioButton::JoinGroup(UIRadioGroup* thisGroup) {
    BV_ASSERT(m_lpRadioGroup == nullptr, "m_lpRadioGroup == NULL");
    BV_ASSERT(thisGroup != nullptr, "thisGroup != NULL");
    m_lpRadioGroup = thisGroup;
    if (!thisGroup->m_lpOwner) {
        thisGroup->m_lpOwner = this;
        m_bChecked = true;
        SetFrame(kFrameChecked);
    }
    thisGroup->m_Members.push_back(this);
}
