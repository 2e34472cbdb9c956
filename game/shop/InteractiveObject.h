// An obstacle the player can click and walk to: its use point, the click
// marks, its texts and cost, the edit-mode hover pulse and its upgrades.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/shop/Obstacle.h"

class Player;

/// The base of the fixtures, bonus items and persons. Only interactive
/// objects are picked, hovered, switched to edit mode, replaced or used as
/// placeholders.
class InteractiveObject : public Obstacle {
public:
    /// The most upgrades a template names: each is made from its template
    /// with the fixture.
    static constexpr int kMaxUpgrades = 16;
    /// Pickable, queue limit 1, no mark image, nothing queued, not upgradable.
    InteractiveObject();
    /// Deletes the upgrade objects.
    ~InteractiveObject() override;

    /// The footprint fields, then use point x, y, use point absolute, mark
    /// offset x, y, name and description (string-table ids), cost,
    /// upgradable and, when upgradable, the upgrade template paths; unless
    /// the object is itself off-list each path becomes an off-list upgrade
    /// object. Loads "Resource\mark.pic".
    void Load(TemplateReader& reader) override;
    /// GameObject::Update, then the hover pulse in edit mode.
    void Update() override;
    /// GameObject::Draw and the click marks, when visible.
    void Draw() override;
    /// Called by the player on arriving at the object; nothing here.
    virtual void OnPlayerArrive(Player* player);

    /// The use point, plus the position unless it is absolute.
    platform::GfxVector2 GetUsePoint() const;
    /// hovered := on for upgradable objects; always false for others.
    void SetHovered(bool on);
    /// One mark per queued click, 20 pixels apart, above the object; a
    /// negative count is reset to 0 first.
    void DrawClickMarks();

    /// The object as an interactive one: it when its type id is 10 or more
    /// and its class is interactive, else null. Ids of that range whose
    /// class is plain (10, 13, 18 and up) are not interactive.
    static InteractiveObject* FromObject(GameObject* object);
    static const InteractiveObject* FromObject(const GameObject* object);

    float m_fUseX = 0.0f;
    float m_fUseY = 0.0f;
    bool m_bUseAbsolute = false;      ///< the use point is in screen coordinates
    bool m_bPickable = true;          ///< the shop may pick it with the mouse
    std::int32_t m_nQueueLimit = 1;   ///< clicks on it the player may have queued
    std::int32_t m_nMarkImage = -1;   ///< image index of "Resource\mark.pic"
    std::int32_t m_nQueuedClicks = 0; ///< the player's queued actions aimed at it
    float m_fMarkOffsetX = 0.0f;
    float m_fMarkOffsetY = 0.0f;
    bool m_bHovered = false;
    std::u16string m_szName;          ///< text of the name's string-table id
    std::u16string m_szDescription;   ///< text of the description's string-table id
    std::int32_t m_nCost = 0;
    bool m_bPlaceholder = false;      ///< an empty fixture place of the layout
    bool m_bEditMode = false;
    std::int32_t m_nUpgradeChoice = 0;
    bool m_bUpgradable = false;       ///< hovered and chosen in edit mode; carries upgrades
    std::vector<std::unique_ptr<GameObject>> m_Upgrades;  ///< off-list objects of the upgrade templates
};
