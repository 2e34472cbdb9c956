// Clickable objects: use point, click marks, texts, edit-mode pulse, upgrades.
#include "game/shop/InteractiveObject.h"

#include <algorithm>

#include "engine/core/CSingleton.h"
#include "engine/core/StringTable.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/GraphicsUtil.h"
#include "engine/graphics/ImgInfo.h"
#include "game/shop/BrevanaShop.h"
#include "game/shop/TemplateReader.h"

namespace {

constexpr const char16_t* kMarkImage = u"Resource\\mark.pic";
/// Space between two click marks, in pixels.
constexpr float kMarkStep = 20.0f;
/// The grey level the edit-mode pulse reaches on a hovered object.
constexpr int kHoverGrey = 100;

}  // namespace

InteractiveObject::InteractiveObject() = default;

InteractiveObject::~InteractiveObject() = default;

void InteractiveObject::Load(TemplateReader& reader) {
    // Consumes the footprint fields first; the reads below depend on the reader standing right
    // after them.
    Obstacle::Load(reader);
    m_fUseX = reader.NextFloat();
    m_fUseY = reader.NextFloat();
    m_bUseAbsolute = reader.NextInt() != 0;
    m_fMarkOffsetX = reader.NextFloat();
    m_fMarkOffsetY = reader.NextFloat();
    m_szName = GetStringTable()->GetString(reader.NextInt());
    m_szDescription = GetStringTable()->GetString(reader.NextInt());
    m_nCost = reader.NextInt();
    m_bUpgradable = reader.NextInt() != 0;
    if (m_bUpgradable) {
        const int count = reader.NextCount(1);
        if (count > kMaxUpgrades) reader.Fail(u"A fixture names more than 16 upgrades");
        std::vector<std::u16string> paths;
        // The paths are read even when no upgrade will be made, so that a derived Load finds the
        // reader at its own first field. m_bOffList has to be set before Load, since it is tested
        // just below.
        for (int i = 0; i < count; ++i) paths.push_back(reader.NextPath());
        // An upgrade is itself off-list: it reads the names and makes nothing, so upgrades never nest.
        if (!m_bOffList) {
            for (const std::u16string& path : paths) {
                GameObject* upgrade = Singleton<BrevanaShop>::Instance()->CreateFromTemplate(path, true);
                // The list takes ownership of the new object and deletes it together with this
                // one.
                m_Upgrades.emplace_back(upgrade);
            }
        }
    }
    m_nMarkImage = CSingleton::GetRenderer()->LoadImage(kMarkImage, false);
}

void InteractiveObject::Update() {
    GameObject::Update();
    // Outside edit mode the highlight is not touched, so it keeps the grey it had when the mode
    // ended.
    if (!m_bEditMode) return;
    const int step = std::clamp(static_cast<int>(ScaleByFrameTime(20.0f)), 1, 60);
    // The highlight itself stores the pulse's progress: its red byte is read back as the current
    // grey. With a step of 20, a hovered object goes from 0 to 100 in five updates.
    int grey = static_cast<int>((m_nHighlight >> 16) & 0xFFu);
    grey = m_bHovered ? std::min(grey + step, kHoverGrey) : std::max(grey - step, 0);
    // The multiplication copies the grey into all three colour bytes: 100 is 0x64 and gives
    // 0xFF646464.
    m_nHighlight = 0xFF000000u + static_cast<std::uint32_t>(grey) * 0x010101u;
}

void InteractiveObject::Draw() {
    // GameObject::Draw checks visibility for itself, but DrawClickMarks does not, so a hidden
    // object would still show its marks.
    if (!m_bVisible) return;
    GameObject::Draw();
    DrawClickMarks();
}

void InteractiveObject::OnPlayerArrive(Player* /*player*/) {}

platform::GfxVector2 InteractiveObject::GetUsePoint() const {
    if (m_bUseAbsolute) return platform::GfxVector2{m_fUseX, m_fUseY};
    // A use point of (10, 5) on an object at (200, 300) gives (210, 305), so it follows the object
    // when that is moved.
    return platform::GfxVector2{m_fUseX + m_fX, m_fUseY + m_fY};
}

void InteractiveObject::SetHovered(bool on) { m_bHovered = m_bUpgradable && on; }

void InteractiveObject::DrawClickMarks() {
    if (m_nQueuedClicks < 0) m_nQueuedClicks = 0;
    if (m_nQueuedClicks == 0 || m_nMarkImage < 0) return;
    CRenderer* renderer = CSingleton::GetRenderer();
    const ImgInfo* mark = renderer->PeekImage(m_nMarkImage);
    // If the renderer has no image data the size counts as 0, and the marks are merely placed
    // without centring.
    const float markWidth = mark ? static_cast<float>(mark->nWidth) : 0.0f;
    const float markHeight = mark ? static_cast<float>(mark->nHeight) : 0.0f;
    // Centres the first mark on the anchor, half the object's height up. Later marks extend to the
    // right, so three clicks draw at x, x + 20 and x + 40.
    platform::GfxVector2 position{m_fX + m_fMarkOffsetX - markWidth * 0.5f,
                                  m_fY - static_cast<float>(GetHeight()) * 0.5f + m_fMarkOffsetY - markHeight * 0.5f};
    for (int i = 0; i < m_nQueuedClicks; ++i) {
        renderer->DrawImage(m_nMarkImage, position, 255, 0);
        position.x += kMarkStep;
    }
}

InteractiveObject* InteractiveObject::FromObject(GameObject* object) {
    // Ids below 10, the player's 0 among them, give null whatever the class. An object carries -1
    // until the factory sets its id, so it is not found before that.
    if (!object || object->m_nType < kFirstInteractiveType) return nullptr;
    return dynamic_cast<InteractiveObject*>(object);
}

const InteractiveObject* InteractiveObject::FromObject(const GameObject* object) {
    if (!object || object->m_nType < kFirstInteractiveType) return nullptr;
    return dynamic_cast<const InteractiveObject*>(object);
}
