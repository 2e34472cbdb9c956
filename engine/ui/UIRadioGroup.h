// UIRadioGroup: the radio buttons of which exactly one is checked, in
// joining order, and the owner that deletes the group.
#pragma once

#include <vector>

class UIRadioButton;

/// Made empty by its creator and handed to the first button that joins it,
/// which becomes the owner and deletes the group when it is destroyed.
struct UIRadioGroup {
    std::vector<UIRadioButton*> m_Members;   ///< in joining order
    UIRadioButton* m_lpOwner = nullptr;      ///< the first member; null while empty
};
