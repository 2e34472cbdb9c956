// The pass-through graphics system and device of the benchmarks.
#include "bench/game/peak/GfxCapture.h"

#include <cstring>
#include <set>

#include "platform/gfx/gl/SystemFactory.h"

namespace benchpeak {
namespace {

using namespace platform;

// The frame that draws are being kept in, or null while no capture is on; both draw calls of the
// device test it. It is borrowed: the caller of CaptureInto owns the frame and must keep it alive
// until another pointer or null is set.
CapturedFrame* g_lpCapture = nullptr;
// The wrapper around the last device created, set by CreateDevice and cleared by that wrapper's
// destructor. Only CaptureDeviceImpl objects are stored here, which is what makes the static_cast
// in DrawFloor valid.
GfxDevice* g_lpDevice = nullptr;

/// The kinds of tracked state.
enum StateKind : std::uint64_t { kRender = 1, kStage = 2, kSampler = 3, kTransform = 4 };

// Packs a state's address into one sortable number: kind from bit 56 up, stage in bits 40 to 55,
// state in 8 to 39, element in 0 to 7. Sampler state 5 of stage 1 gives 0x0300010000000500. Apply
// takes the number apart with the same shifts, so the two must change together.
constexpr std::uint64_t StateId(StateKind kind, std::uint32_t stage, std::uint32_t state, std::uint32_t element = 0) {
    return (std::uint64_t{kind} << 56) | (std::uint64_t{stage} << 40) | (std::uint64_t{state} << 8) | element;
}

/// The vertex indices of a primitive run as a triangle list (empty for points and lines).
std::vector<std::uint32_t> TriangleListOf(GfxPrimitiveType type, std::uint32_t count) {
    // The count is one of primitives, not of vertices. Types without a case below leave the list
    // empty, which Keep takes as a draw to skip.
    std::vector<std::uint32_t> indices;
    switch (type) {
        case PT_TRIANGLELIST:
            for (std::uint32_t i = 0; i < 3 * count; ++i) indices.push_back(i);
            break;
        case PT_TRIANGLESTRIP:
            // Every other triangle of a strip turns the other way: its first two swap.
            for (std::uint32_t i = 0; i < count; ++i) {
                // A strip of three triangles becomes 0,1,2 then 2,1,3 then 2,3,4. With the swap
                // all three wind the same way, so culling treats the list as it would the strip.
                const bool odd = (i & 1) != 0;
                indices.insert(indices.end(), {odd ? i + 1 : i, odd ? i : i + 1, i + 2});
            }
            break;
        case PT_TRIANGLEFAN:
            // The triangles of a fan share vertex 0: two of them give 0,1,2 and 0,2,3.
            for (std::uint32_t i = 0; i < count; ++i) indices.insert(indices.end(), {0u, i + 1, i + 2});
            break;
        default:
            break;
    }
    return indices;
}

// Shadows the states, textures and vertex format on their way to the real device, even with no
// capture running, because a captured draw may rely on something set long before. Draws pass
// through Keep, which files their vertices under the shadowed values; DrawGroups later plays such
// a frame on the real device.
class CaptureDeviceImpl final : public GfxDevice {
public:
    explicit CaptureDeviceImpl(GfxDevice* real) : m_lpReal(real) {}

    GfxResult TestCooperativeLevel() override { return m_lpReal->TestCooperativeLevel(); }
    GfxResult Reset(GfxPresentParameters* parameters) override { return m_lpReal->Reset(parameters); }
    GfxResult SetViewport(const GfxViewport* viewport) override { return m_lpReal->SetViewport(viewport); }
    GfxResult GetViewport(GfxViewport* viewport) override { return m_lpReal->GetViewport(viewport); }
    // The matrix is tracked as sixteen values, elements 0 to 15, so that transforms fit the same
    // map as the 32-bit states. A null matrix is forwarded untracked.
    GfxResult SetTransform(GfxTransformState state, const GfxMatrix* matrix) override {
        if (matrix) {
            float values[16];
            std::memcpy(values, matrix->m, sizeof values);
            for (std::uint32_t i = 0; i < 16; ++i) {
                std::uint32_t bits = 0;
                // The float's bits are copied, not converted to an integer, so Apply gets back
                // exactly the value that was set.
                std::memcpy(&bits, &values[i], sizeof bits);
                Track(StateId(kTransform, 0, state, i), bits);
            }
        }
        return m_lpReal->SetTransform(state, matrix);
    }
    GfxResult GetTransform(GfxTransformState state, GfxMatrix* matrix) override {
        return m_lpReal->GetTransform(state, matrix);
    }
    GfxResult Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float z,
                    std::uint32_t stencil) override {
        return m_lpReal->Clear(count, rects, flags, color, z, stencil);
    }
    GfxResult BeginScene() override { return m_lpReal->BeginScene(); }
    GfxResult EndScene() override { return m_lpReal->EndScene(); }
    GfxResult Present(const Rect* source, const Rect* destination, WindowObject* window,
                      const void* dirtyRegion) override {
        return m_lpReal->Present(source, destination, window, dirtyRegion);
    }
    GfxResult SetRenderState(GfxRenderState state, std::uint32_t value) override {
        Track(StateId(kRender, 0, state), value);
        return m_lpReal->SetRenderState(state, value);
    }
    GfxResult GetRenderState(GfxRenderState state, std::uint32_t* value) override {
        return m_lpReal->GetRenderState(state, value);
    }
    GfxResult SetTextureStageState(std::uint32_t stage, GfxTextureStageState state, std::uint32_t value) override {
        Track(StateId(kStage, stage, state), value);
        return m_lpReal->SetTextureStageState(stage, state, value);
    }
    GfxResult SetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t value) override {
        Track(StateId(kSampler, sampler, state), value);
        return m_lpReal->SetSamplerState(sampler, state, value);
    }
    GfxResult GetSamplerState(std::uint32_t sampler, GfxSamplerState state, std::uint32_t* value) override {
        return m_lpReal->GetSamplerState(sampler, state, value);
    }
    GfxResult SetTexture(std::uint32_t stage, GfxTexture* texture) override {
        // Two stages are remembered because a group's key has two textures; higher stages are just
        // forwarded.
        if (stage < 2) m_lpTextures[stage] = texture;
        return m_lpReal->SetTexture(stage, texture);
    }
    GfxResult SetMaterial(const GfxMaterial* material) override { return m_lpReal->SetMaterial(material); }
    GfxResult SetFVF(std::uint32_t fvf) override {
        m_nFvf = fvf;
        // A non-null m_lpDeclaration therefore means that it was set after the last SetFVF. Keep
        // records both fields, and DrawGroups uses the declaration whenever there is one.
        m_lpDeclaration = nullptr;
        return m_lpReal->SetFVF(fvf);
    }
    GfxResult SetVertexShader(const void* shader) override { return m_lpReal->SetVertexShader(shader); }
    GfxResult CreateVertexDeclaration(const GfxVertexElement* elements,
                                      GfxVertexDeclaration** declaration) override {
        return m_lpReal->CreateVertexDeclaration(elements, declaration);
    }
    GfxResult SetVertexDeclaration(GfxVertexDeclaration* declaration) override {
        m_lpDeclaration = declaration;
        return m_lpReal->SetVertexDeclaration(declaration);
    }
    GfxResult DrawPrimitiveUP(GfxPrimitiveType type, std::uint32_t count, const void* vertices,
                              std::uint32_t stride) override {
        if (g_lpCapture) Keep(type, count, static_cast<const std::uint8_t*>(vertices), stride);
        return m_lpReal->DrawPrimitiveUP(type, count, vertices, stride);
    }
    GfxResult CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf, GfxPool pool,
                                 GfxVertexBuffer** buffer) override {
        return m_lpReal->CreateVertexBuffer(length, usage, fvf, pool, buffer);
    }
    GfxResult SetStreamSource(std::uint32_t stream, GfxVertexBuffer* buffer, std::uint32_t offset,
                              std::uint32_t stride) override {
        // Stream 0 is the one that DrawPrimitive reads its vertices from.
        if (stream == 0) {
            m_lpStream = buffer;
            m_nStreamOffset = offset;
            m_nStreamStride = stride;
        }
        return m_lpReal->SetStreamSource(stream, buffer, offset, stride);
    }
    GfxResult DrawPrimitive(GfxPrimitiveType type, std::uint32_t start, std::uint32_t count) override {
        if (g_lpCapture) {
            void* data = nullptr;
            // The call carries no vertices, so they are read back from the buffer. Without a
            // buffer or a stride, or when the lock fails, the draw is counted as skipped and still
            // forwarded.
            if (m_lpStream && m_nStreamStride > 0 && GfxSucceeded(m_lpStream->Lock(0, 0, &data, LOCK_READONLY))) {
                // The first vertex lies past the stream's offset and start whole vertices: offset
                // 48, start 4 and stride 24 give byte 144.
                const auto* bytes = static_cast<const std::uint8_t*>(data) + m_nStreamOffset +
                                    static_cast<std::size_t>(start) * m_nStreamStride;
                Keep(type, count, bytes, m_nStreamStride);
                m_lpStream->Unlock();
            } else {
                // Keep, which otherwise does the counting, isn't reached on this path.
                ++g_lpCapture->draws;
                ++g_lpCapture->skippedDraws;
            }
        }
        return m_lpReal->DrawPrimitive(type, start, count);
    }
    GfxResult CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                            GfxFormat format, GfxPool pool, GfxTexture** texture) override {
        return m_lpReal->CreateTexture(width, height, levels, usage, format, pool, texture);
    }
    GfxResult CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, GfxFormat format, GfxPool pool,
                                          GfxSurface** surface) override {
        return m_lpReal->CreateOffscreenPlainSurface(width, height, format, pool, surface);
    }
    GfxResult GetBackBufferData(GfxSurface** surface) override { return m_lpReal->GetBackBufferData(surface); }
    std::uint32_t MaxTextureSize() override { return m_lpReal->MaxTextureSize(); }

    // Plays a captured frame as one whole frame. The calls go to m_lpReal rather than through this
    // object's own methods, so nothing here is captured or tracked, and the shadowed values are
    // still the game's when they are needed at the end.
    void DrawGroups(const CapturedFrame& frame) {
        m_lpReal->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        m_lpReal->BeginScene();
        // One past the last index, so it matches no group and the first group gets its states
        // applied. After that, neighbouring groups with the same snapshot skip the work.
        std::size_t applied = frame.states.size();
        for (const auto& [key, vertices] : frame.groups) {
            if (key.states != applied) {
                Apply(frame.states[key.states]);
                applied = key.states;
            }
            m_lpReal->SetTexture(0, key.texture);
            m_lpReal->SetTexture(1, key.texture1);
            if (key.declaration)
                m_lpReal->SetVertexDeclaration(key.declaration);
            else
                m_lpReal->SetFVF(key.fvf);
            // From bytes to triangles: 144 bytes at stride 24 are 6 vertices, so 2 triangles. Keep
            // refuses a stride of 0, so the division is defined.
            const auto triangles = static_cast<std::uint32_t>(vertices.size() / key.stride / 3);
            m_lpReal->DrawPrimitiveUP(PT_TRIANGLELIST, triangles, vertices.data(), key.stride);
        }
        m_lpReal->EndScene();
        m_lpReal->Present(nullptr, nullptr, nullptr, nullptr);
        // The game's last states again.
        Apply(Snapshot());
        // Textures and vertex format aren't part of a snapshot and come back from their own
        // fields.
        m_lpReal->SetTexture(0, m_lpTextures[0]);
        m_lpReal->SetTexture(1, m_lpTextures[1]);
        if (m_lpDeclaration)
            m_lpReal->SetVertexDeclaration(m_lpDeclaration);
        else
            m_lpReal->SetFVF(m_nFvf);
    }

protected:
    // The global is cleared only if it still names this device, since a newer one may have taken
    // its place. The reference to the real device, held since CreateDevice, is given up here.
    ~CaptureDeviceImpl() override {
        if (g_lpDevice == this) g_lpDevice = nullptr;
        m_lpReal->Release();
    }

private:
    // Turns a draw into a triangle list, finds or makes the group with the same key, and appends
    // the vertices there. Both callers test g_lpCapture first, as it must not be null here.
    void Keep(GfxPrimitiveType type, std::uint32_t count, const std::uint8_t* vertices, std::uint32_t stride) {
        CapturedFrame& frame = *g_lpCapture;
        ++frame.draws;
        const std::vector<std::uint32_t> indices = TriangleListOf(type, count);
        if (indices.empty() || !vertices || stride == 0) {
            ++frame.skippedDraws;
            return;
        }
        CapturedFrame::Key key;
        key.texture = m_lpTextures[0];
        key.texture1 = m_lpTextures[1];
        key.fvf = m_nFvf;
        key.declaration = m_lpDeclaration;
        key.stride = stride;
        key.states = StatesIndex(frame);
        // The size passed is the position a new group will get, so the push_back below must follow
        // with no other group added in between. For a known key the map keeps its old value.
        auto [slot, added] = frame.index.try_emplace(key, frame.groups.size());
        if (added) {
            // References are taken once per group, not per draw, matching the one release per
            // group in Clear. They keep the textures alive for the replay even if the game drops
            // them.
            if (key.texture) key.texture->AddRef();
            if (key.texture1) key.texture1->AddRef();
            frame.groups.push_back(CapturedFrame::Group{key, {}});
        }
        std::vector<std::uint8_t>& out = frame.groups[slot->second].vertices;
        const std::size_t at = out.size();
        // Room for the expanded vertices: a strip of 2 triangles at stride 24 comes in as 4
        // vertices and takes 6 * 24 = 144 bytes.
        out.resize(at + indices.size() * stride);
        for (std::size_t i = 0; i < indices.size(); ++i)
            std::memcpy(out.data() + at + i * stride, vertices + static_cast<std::size_t>(indices[i]) * stride, stride);
        frame.triangles += static_cast<int>(indices.size() / 3);
    }

    /// Notes a state's new value.
    void Track(std::uint64_t id, std::uint32_t value) {
        // A state seen for the first time counts as a change, a known one only when its value
        // differs. Setting the same value again thus doesn't force a new snapshot.
        auto [at, added] = m_States.try_emplace(id, value);
        if (!added && at->second == value) return;
        at->second = value;
        m_bStatesChanged = true;
    }
    /// Every state set so far, with its last value.
    const StateSnapshot& Snapshot() {
        // The map iterates in id order, so equal states give equal vectors whatever order they
        // were set in, and StatesIndex can compare them directly. Dropping m_lpIndexedFor makes
        // the next lookup search again.
        if (m_bStatesChanged) {
            m_Snapshot.assign(m_States.begin(), m_States.end());
            m_bStatesChanged = false;
            m_lpIndexedFor = nullptr;
        }
        return m_Snapshot;
    }
    /// The index of the current states among the frame's snapshots (added when new).
    std::size_t StatesIndex(CapturedFrame& frame) {
        const StateSnapshot& now = Snapshot();
        // A short cut for draws with no state change between them. The count test catches a frame
        // cleared since the last lookup: it has 0 snapshots, while the noted count is at least 1.
        if (m_lpIndexedFor == &frame && m_nIndexedCount <= frame.states.size()) return m_nIndex;
        std::size_t index = 0;
        while (index < frame.states.size() && frame.states[index] != now) ++index;
        if (index == frame.states.size()) frame.states.push_back(now);
        m_lpIndexedFor = &frame;
        m_nIndexedCount = frame.states.size();
        m_nIndex = index;
        return index;
    }
    /// Sets every state of a snapshot on the device.
    void Apply(const StateSnapshot& states) {
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::uint64_t id = states[i].first;
            const auto kind = static_cast<StateKind>(id >> 56);
            const auto stage = static_cast<std::uint32_t>((id >> 40) & 0xFFFF);
            const auto state = static_cast<std::uint32_t>((id >> 8) & 0xFFFFFFFF);
            const std::uint32_t value = states[i].second;
            switch (kind) {
                case kRender:
                    m_lpReal->SetRenderState(static_cast<GfxRenderState>(state), value);
                    break;
                case kStage:
                    m_lpReal->SetTextureStageState(stage, static_cast<GfxTextureStageState>(state), value);
                    break;
                case kSampler:
                    m_lpReal->SetSamplerState(stage, static_cast<GfxSamplerState>(state), value);
                    break;
                case kTransform: {
                    // The sixteen elements of a matrix lie next to each other.
                    if (i + 16 > states.size()) return;
                    float values[16];
                    for (std::size_t k = 0; k < 16; ++k) std::memcpy(&values[k], &states[i + k].second, sizeof(float));
                    GfxMatrix matrix;
                    std::memcpy(matrix.m, values, sizeof values);
                    m_lpReal->SetTransform(static_cast<GfxTransformState>(state), &matrix);
                    // With the loop's own step this passes all sixteen elements, so each matrix is
                    // set once.
                    i += 15;
                    break;
                }
            }
        }
    }

    GfxDevice* m_lpReal;
    // The last value of each state by StateId. It has to be an ordered map: the matrix case of
    // Apply needs the elements side by side.
    std::map<std::uint64_t, std::uint32_t> m_States;
    StateSnapshot m_Snapshot;
    bool m_bStatesChanged = false;
    const CapturedFrame* m_lpIndexedFor = nullptr;
    std::size_t m_nIndexedCount = 0;
    std::size_t m_nIndex = 0;
    GfxTexture* m_lpTextures[2] = {};
    std::uint32_t m_nFvf = 0;
    GfxVertexDeclaration* m_lpDeclaration = nullptr;
    GfxVertexBuffer* m_lpStream = nullptr;
    std::uint32_t m_nStreamOffset = 0;
    std::uint32_t m_nStreamStride = 0;
};

// Exists for CreateDevice, which puts the capturing device around the real one; its other calls
// are plain forwards. It holds one reference to the real system and releases it at its end.
class CaptureSystem final : public GfxSystem {
public:
    explicit CaptureSystem(GfxSystem* real) : m_lpReal(real) {}

    GfxResult GetAdapterDisplayMode(std::uint32_t adapter, GfxDisplayMode* mode) override {
        return m_lpReal->GetAdapterDisplayMode(adapter, mode);
    }
    GfxResult GetDeviceCaps(std::uint32_t adapter, std::uint32_t deviceType, GfxCaps* caps) override {
        return m_lpReal->GetDeviceCaps(adapter, deviceType, caps);
    }
    GfxResult GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                   GfxAdapterIdentifier* identifier) override {
        return m_lpReal->GetAdapterIdentifier(adapter, flags, identifier);
    }
    GfxResult CheckDeviceFormat(std::uint32_t adapter, std::uint32_t deviceType, GfxFormat adapterFormat,
                                std::uint32_t usage, GfxResourceType type, GfxFormat checkFormat) override {
        return m_lpReal->CheckDeviceFormat(adapter, deviceType, adapterFormat, usage, type, checkFormat);
    }
    GfxResult CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowObject* focusWindow,
                           std::uint32_t behaviourFlags, GfxPresentParameters* parameters,
                           GfxDevice** device) override {
        GfxDevice* real = nullptr;
        const GfxResult result =
            m_lpReal->CreateDevice(adapter, deviceType, focusWindow, behaviourFlags, parameters, &real);
        // A failure is passed back as it came and no wrapper is made, so CaptureDeviceImpl can
        // count on a real device.
        if (GfxFailed(result) || !real) {
            if (device) *device = nullptr;
            return result;
        }
        auto* wrapped = new CaptureDeviceImpl(real);
        g_lpDevice = wrapped;
        *device = wrapped;
        return result;
    }

protected:
    ~CaptureSystem() override { m_lpReal->Release(); }

private:
    GfxSystem* m_lpReal;
};

// Runs as the installed factory and calls GfxCreateSystem itself, so leaving itself installed
// during that call would bring it straight back here. It is put back right after, so that the next
// system is wrapped too.
GfxSystem* CaptureFactory(std::uint32_t sdkVersion) {
    // The OpenGL system itself, made with the factory taken away for the moment.
    SetGfxSystemFactory(nullptr);
    GfxSystem* real = GfxCreateSystem(sdkVersion);
    SetGfxSystemFactory(&CaptureFactory);
    return real ? new CaptureSystem(real) : nullptr;
}

}  // namespace

// Releases the references Keep took, before the groups holding the pointers go. A second call
// finds no groups, so the destructor may follow an explicit Clear.
void CapturedFrame::Clear() {
    for (const Group& group : groups) {
        if (group.key.texture) group.key.texture->Release();
        if (group.key.texture1) group.key.texture1->Release();
    }
    groups.clear();
    index.clear();
    states.clear();
    draws = triangles = skippedDraws = 0;
}

int CapturedFrame::Textures() const {
    std::set<GfxTexture*> textures;
    // A null texture counts as one as well: groups with textures A, A and null give 2.
    for (const Group& group : groups) textures.insert(group.key.texture);
    return static_cast<int>(textures.size());
}

void InstallCaptureSystem() { SetGfxSystemFactory(&CaptureFactory); }

// The frame isn't cleared here, so capturing into a used one adds to its groups and counts.
void CaptureInto(CapturedFrame* frame) { g_lpCapture = frame; }

void DrawFloor(const CapturedFrame& frame) {
    if (auto* device = static_cast<CaptureDeviceImpl*>(g_lpDevice)) device->DrawGroups(frame);
}

GfxDevice* CaptureDevice() { return g_lpDevice; }

}  // namespace benchpeak
