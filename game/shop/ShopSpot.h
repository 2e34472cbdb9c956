// One place of a spot list: where a customer waits or a bonus item lies.
#pragma once

class GameObject;

/// A spot and the object holding it (null while free).
struct ShopSpot {
    GameObject* m_lpOccupant = nullptr;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};
