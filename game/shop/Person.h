// A person of the shop: walks A* routes over the floor, carries garments in
// its hands and picks its walk and idle animations by direction and load.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "engine/pathfind/PathRequest.h"
#include "game/shop/InteractiveObject.h"

class ClothItem;

class Person : public InteractiveObject {
public:
    /// Carried-item offsets: per item parity, per walking direction.
    static constexpr int kParityCount = 2;
    static constexpr int kDirectionCount = 4;

    /// Capacity 3, stack spacing 5, no route, carried items drawn.
    Person();
    /// Deletes the carried items and the route.
    ~Person() override;
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    /// The interactive fields, the twelve walk animations, the eight
    /// carried-item offsets, then the named animations into slots 17 to 26.
    void Load(TemplateReader& reader) override;
    /// The sprite, the click marks, then the carried items in list order.
    void Draw() override;
    /// Asks the shop's path finder for a route from here to point (queued at
    /// the back, free cells only); the walk starts once it is solved.
    void MoveTo(const platform::GfxVector2& point) override;
    /// One frame of the route walk: x then y, each by the full step.
    void UpdateWalk() override;

    /// Takes item into the hands unless they are full; true when taken.
    virtual bool ReceiveItem(ClothItem* item);

    /// "hold2" with two items, "hold" with one, else "default".
    void PlayIdle();
    /// Deletes every carried item, last first.
    void DropItems();

    /// The garments in the hands, first taken first; owned.
    std::list<ClothItem*> m_CarriedItems;
    /// Offsets of carried items by parity and direction.
    platform::GfxVector2 m_CarryOffset[kParityCount][kDirectionCount] = {};
    /// Most items the hands hold.
    std::int32_t m_nCapacity = 3;
    /// Extra downward shift of each further carried item.
    float m_fStackSpacing = 5.0f;
    /// The current route, owned; null when none.
    std::unique_ptr<AStar::PathRequest> m_lpPathRequest;
    /// The next waypoint of the route.
    std::int32_t m_nStepIndex = 0;
    /// Whether carried items are drawn.
    bool m_bDrawCarriedItems = true;
};
