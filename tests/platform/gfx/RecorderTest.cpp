// The recording graphics double: the system made from the settings, the log
// of creation attempts, calls recorded in order with their arguments, the
// states kept and their defaults, queued cooperative levels, resets that
// succeed or fail by the settings, and memory textures, surfaces and buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/Recorder.h"
#include "platform/gfx/gl/SystemFactory.h"

using namespace platform;

namespace {

// Puts the recording system behind the normal creation function for each test. The settings and
// the attempt log are static and so shared by the tests, which is why they are cleared both before
// and after. Tests act through the plain interface pointers and inspect the results through the
// recording device that Make returns.
class GfxRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        GfxRecordingSystem::Config() = {};
        GfxRecordingSystem::Attempts().clear();
        // From here on GfxCreateSystem makes recording systems.
        SetGfxSystemFactory(&GfxRecordingSystem::Factory);
    }

    void TearDown() override {
        // The device goes before the system that made it. Either may be null, when a test never
        // made it or has already released it.
        if (m_lpDevice != nullptr) m_lpDevice->Release();
        if (m_lpSystem != nullptr) m_lpSystem->Release();
        SetGfxSystemFactory(nullptr);
        GfxRecordingSystem::Config() = {};
        GfxRecordingSystem::Attempts().clear();
    }

    // Describes a back buffer for both creation and reset. Unless told otherwise it is full screen
    // with 32-bit colour; fields not named here stay as the type sets them up.
    static GfxPresentParameters Parameters(std::uint32_t width, std::uint32_t height,
                                           GfxFormat format = FMT_A8R8G8B8, bool windowed = false) {
        GfxPresentParameters p;
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = format;
        p.windowed = windowed;
        return p;
    }

    /// Makes the system (from the settings as they are now) and a device.
    GfxRecordingDevice* Make(std::uint32_t width = 1024, std::uint32_t height = 768) {
        // The settings are taken when the system is made, so a test must change them before it
        // calls Make.
        m_lpSystem = GfxCreateSystem(SDK_VERSION);
        EXPECT_NE(m_lpSystem, nullptr);
        // A fatal assertion can't be used in a function that returns a value, so the failure is
        // noted above and null is returned for the caller to assert on.
        if (m_lpSystem == nullptr) return nullptr;
        GfxPresentParameters p = Parameters(width, height);
        EXPECT_EQ(m_lpSystem->CreateDevice(ADAPTER_DEFAULT, DEVTYPE_HAL, nullptr, CREATE_HARDWARE_VERTEXPROCESSING, &p,
                                           &m_lpDevice),
                  GFX_OK);
        // The recording class and the interface pointer must name the same device, or a test would
        // inspect one and drive another.
        EXPECT_EQ(GfxRecordingSystem::LastDevice(), m_lpDevice);
        return GfxRecordingSystem::LastDevice();
    }

    // Both pointers own a reference that TearDown releases. A test that releases one itself must
    // set it to null, or it would be released twice.
    GfxSystem* m_lpSystem = nullptr;
    GfxDevice* m_lpDevice = nullptr;
};

}  // namespace

// Checks that mode, capabilities and description set beforehand come back through the interface,
// and that a system keeps the settings it was made with.
TEST_F(GfxRecorderTest, SystemComesFromTheSettings) {
    GfxRecordingSystem::Config().desktop = GfxDisplayMode{1680, 1050, 75, FMT_X8R8G8B8};
    GfxRecordingSystem::Config().description = "Test adapter";
    GfxRecordingSystem::Config().caps.maxTextureWidth = 4096;
    m_lpSystem = GfxCreateSystem(SDK_VERSION);
    ASSERT_NE(m_lpSystem, nullptr);
    // Later changes to the settings are for the next system.
    GfxRecordingSystem::Config().desktop.width = 640;

    GfxDisplayMode mode{};
    ASSERT_EQ(m_lpSystem->GetAdapterDisplayMode(ADAPTER_DEFAULT, &mode), GFX_OK);
    // Still 1680 and not 640: the system was made before the width was changed.
    EXPECT_EQ(mode.width, 1680u);
    EXPECT_EQ(mode.refreshRate, 75u);
    GfxCaps caps;
    ASSERT_EQ(m_lpSystem->GetDeviceCaps(ADAPTER_DEFAULT, DEVTYPE_HAL, &caps), GFX_OK);
    EXPECT_EQ(caps.maxTextureWidth, 4096u);
    // Not set by this test, so it shows that the untouched capabilities have defaults of their
    // own.
    EXPECT_EQ(caps.devCaps, DEVCAPS_HWTRANSFORMANDLIGHT);
    GfxAdapterIdentifier id{};
    ASSERT_EQ(m_lpSystem->GetAdapterIdentifier(ADAPTER_DEFAULT, 0, &id), GFX_OK);
    EXPECT_STREQ(id.description, "Test adapter");
    // The default settings accept A8R8G8B8 textures but not DXT1, so both answers can be seen
    // without changing the format list.
    EXPECT_EQ(m_lpSystem->CheckDeviceFormat(ADAPTER_DEFAULT, DEVTYPE_HAL, FMT_X8R8G8B8, 0, RTYPE_TEXTURE, FMT_A8R8G8B8),
              GFX_OK);
    EXPECT_EQ(m_lpSystem->CheckDeviceFormat(ADAPTER_DEFAULT, DEVTYPE_HAL, FMT_X8R8G8B8, 0, RTYPE_TEXTURE, FMT_DXT1),
              GFXERR_NOTAVAILABLE);
}

TEST_F(GfxRecorderTest, UnavailableOrWrongVersionMakesNoSystem) {
    // Tried while the settings still say available, so only the wrong version can be the cause.
    EXPECT_EQ(GfxCreateSystem(30), nullptr);
    GfxRecordingSystem::Config().available = false;
    EXPECT_EQ(GfxCreateSystem(SDK_VERSION), nullptr);
}

// Makes four attempts that differ in size, format, flags and window mode, then compares the log
// with the table. Refused attempts must be logged as fully as the one that succeeds.
TEST_F(GfxRecorderTest, EveryCreationAttemptIsLogged) {
    GfxRecordingSystem::Config().formats = {FMT_R5G6B5};
    // Accepts only a width of 800 together with software vertex processing; the height is ignored.
    GfxRecordingSystem::Config().acceptSize = [](std::uint32_t w, std::uint32_t, std::uint32_t flags) {
        return w == 800 && (flags & CREATE_SOFTWARE_VERTEXPROCESSING) != 0;
    };
    m_lpSystem = GfxCreateSystem(SDK_VERSION);
    ASSERT_NE(m_lpSystem, nullptr);
    struct Try {
        std::uint32_t width, height;
        GfxFormat format;
        std::uint32_t flags;
        bool windowed;
        bool succeeds;
    };
    // The first is refused for its width and flags, the second for its format, the third for its
    // flags alone. Only the last passes both the format list and the size rule.
    const Try tries[] = {{1280, 800, FMT_R5G6B5, CREATE_HARDWARE_VERTEXPROCESSING, false, false},
                         {800, 600, FMT_A8R8G8B8, CREATE_SOFTWARE_VERTEXPROCESSING, false, false},
                         {800, 600, FMT_R5G6B5, CREATE_HARDWARE_VERTEXPROCESSING, true, false},
                         {800, 600, FMT_R5G6B5, CREATE_SOFTWARE_VERTEXPROCESSING, false, true}};
    for (const Try& t : tries) {
        GfxPresentParameters p = Parameters(t.width, t.height, t.format, t.windowed);
        GfxDevice* device = nullptr;
        const GfxResult r = m_lpSystem->CreateDevice(ADAPTER_DEFAULT, DEVTYPE_HAL, nullptr, t.flags, &p, &device);
        EXPECT_EQ(r, t.succeeds ? GFX_OK : GFXERR_NOTAVAILABLE);
        EXPECT_EQ(device != nullptr, t.succeeds);
        if (device != nullptr) {
            EXPECT_EQ(GfxRecordingSystem::LastDevice(), device);
            EXPECT_EQ(GfxRecordingSystem::LastDevice()->Parameters().backBufferWidth, 800u);
            // Hands the device to the fixture, so that TearDown releases it before the system.
            m_lpDevice = device;
        }
    }
    const auto& attempts = GfxRecordingSystem::Attempts();
    ASSERT_EQ(attempts.size(), 4u);
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        EXPECT_EQ(attempts[i].width, tries[i].width);
        EXPECT_EQ(attempts[i].height, tries[i].height);
        EXPECT_EQ(attempts[i].format, tries[i].format);
        EXPECT_EQ(attempts[i].behaviourFlags, tries[i].flags);
        EXPECT_EQ(attempts[i].windowed, tries[i].windowed);
        EXPECT_EQ(attempts[i].succeeded, tries[i].succeeds);
    }
}

TEST_F(GfxRecorderTest, LastDeviceGoesWithTheDevice) {
    ASSERT_NE(Make(), nullptr);
    m_lpDevice->Release();
    // Without this TearDown would release the device a second time.
    m_lpDevice = nullptr;
    EXPECT_EQ(GfxRecordingSystem::LastDevice(), nullptr);
}

// Makes eleven different calls and checks their names, order and arguments. Arguments are kept as
// a flat list of doubles, in which a pointer is recorded as 1 when given and 0 when null.
TEST_F(GfxRecorderTest, CallsAreRecordedInOrderWithTheirArguments) {
    GfxRecordingDevice* d = Make();
    ASSERT_NE(d, nullptr);
    GfxMatrix m{};
    // Gives each cell its own value, so a wrong order in the record would show. Halves are exact
    // in floating point, which lets the checks below use plain equality.
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = static_cast<float>(i) + 0.5f;
    const GfxViewport viewport{10, 20, 300, 200, 0.25f, 0.75f};
    const Rect rect{1, 2, 3, 4};
    const float vertices[6] = {1, 2, 3, 4, 5, 6};

    m_lpDevice->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_lpDevice->SetTransform(TS_PROJECTION, &m);
    m_lpDevice->SetViewport(&viewport);
    m_lpDevice->Clear(1, &rect, CLEAR_TARGET, 0xFF102030u, 1.0f, 0);
    m_lpDevice->SetSamplerState(2, SAMP_MAGFILTER, TEXF_LINEAR);
    m_lpDevice->SetTextureStageState(1, TSS_COLOROP, TOP_MODULATE);
    m_lpDevice->SetVertexShader(nullptr);
    m_lpDevice->SetFVF(0x1C4);
    m_lpDevice->SetTexture(0, nullptr);
    m_lpDevice->DrawPrimitiveUP(PT_LINELIST, 1, vertices, 12);
    m_lpDevice->Present(nullptr, nullptr, nullptr, nullptr);

    const std::vector<GfxCall>& calls = d->Calls();
    // Exactly the calls made above: creating the device left nothing in the list.
    ASSERT_EQ(calls.size(), 11u);
    const char* names[] = {"SetRenderState",  "SetTransform",         "SetViewport", "Clear",
                           "SetSamplerState", "SetTextureStageState", "SetVertexShader", "SetFVF",
                           "SetTexture",      "DrawPrimitiveUP",      "Present"};
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].name, names[i]) << i;
    EXPECT_EQ(calls[0].args, (std::vector<double>{RS_SRCBLEND, BLEND_SRCALPHA}));
    ASSERT_EQ(calls[1].args.size(), 17u);
    EXPECT_EQ(calls[1].args[0], TS_PROJECTION);
    EXPECT_EQ(calls[1].args[1], 0.5);
    // The state number comes first and the sixteen cells follow row by row, so the last cell, 15 +
    // 0.5, sits at index 16.
    EXPECT_EQ(calls[1].args[16], 15.5);
    EXPECT_EQ(calls[2].args, (std::vector<double>{10, 20, 300, 200, 0.25, 0.75}));
    // The second 1 says that a rectangle was given; its four edges are added after the fixed
    // arguments.
    EXPECT_EQ(calls[3].args, (std::vector<double>{1, 1, CLEAR_TARGET, 0xFF102030u, 1.0, 0, 1, 2, 3, 4}));
    EXPECT_EQ(calls[4].args, (std::vector<double>{2, SAMP_MAGFILTER, TEXF_LINEAR}));
    EXPECT_EQ(calls[5].args, (std::vector<double>{1, TSS_COLOROP, TOP_MODULATE}));
    EXPECT_EQ(calls[6].args, (std::vector<double>{0}));
    EXPECT_EQ(calls[7].args, (std::vector<double>{0x1C4}));
    EXPECT_EQ(calls[8].args, (std::vector<double>{0, 0}));
    EXPECT_EQ(calls[9].args, (std::vector<double>{PT_LINELIST, 1, 1, 12}));
    // The vertex data itself is copied into the record: one line is two vertices of 12 bytes, the
    // 24 bytes of the six floats.
    ASSERT_EQ(calls[9].vertices.size(), sizeof(vertices));
    EXPECT_EQ(std::memcmp(calls[9].vertices.data(), vertices, sizeof(vertices)), 0);
    EXPECT_EQ(calls[10].args, (std::vector<double>{0, 0, 0, 0}));

    EXPECT_EQ(d->CallsNamed("SetFVF").size(), 1u);
    d->ClearCalls();
    EXPECT_TRUE(d->Calls().empty());
}

// Reads the starting values, sets states through the interface, then reads them back both from the
// recorder and through the interface's own getters.
TEST_F(GfxRecorderTest, StatesStartAtTheDefaultsAndKeepWhatWasSet) {
    GfxRecordingDevice* d = Make(800, 600);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->RenderState(RS_LIGHTING), 1u);
    EXPECT_EQ(d->RenderState(RS_CULLMODE), CULL_CCW);
    EXPECT_EQ(d->RenderState(RS_ZENABLE), 0u);
    // Only the first texture stage starts out working; stage 1 is off until a test sets it.
    EXPECT_EQ(d->TextureStageState(0, TSS_COLOROP), TOP_MODULATE);
    EXPECT_EQ(d->TextureStageState(1, TSS_COLOROP), TOP_DISABLE);
    EXPECT_EQ(d->SamplerState(0, SAMP_ADDRESSU), TADDRESS_WRAP);
    // The starting viewport covers the back buffer, so it follows the size passed to Make.
    EXPECT_EQ(d->Viewport().width, 800u);
    EXPECT_EQ(d->Viewport().height, 600u);
    EXPECT_EQ(d->Transform(TS_WORLD).m[0][0], 1.0f);

    m_lpDevice->SetRenderState(RS_LIGHTING, 0);
    m_lpDevice->SetSamplerState(3, SAMP_MINFILTER, TEXF_LINEAR);
    m_lpDevice->SetTextureStageState(1, TSS_TEXCOORDINDEX, TSS_TCI_SPHEREMAP);
    m_lpDevice->SetFVF(0x142);
    GfxMatrix world{};
    world.m[3][0] = 7.0f;
    m_lpDevice->SetTransform(TS_WORLD, &world);
    GfxMaterial material{};
    material.power = 3.0f;
    m_lpDevice->SetMaterial(&material);
    EXPECT_EQ(d->RenderState(RS_LIGHTING), 0u);
    EXPECT_EQ(d->SamplerState(3, SAMP_MINFILTER), TEXF_LINEAR);
    EXPECT_EQ(d->TextureStageState(1, TSS_TEXCOORDINDEX), TSS_TCI_SPHEREMAP);
    EXPECT_EQ(d->Fvf(), 0x142u);
    EXPECT_EQ(d->Transform(TS_WORLD).m[3][0], 7.0f);
    EXPECT_EQ(d->Material().power, 3.0f);

    std::uint32_t value = 0;
    ASSERT_EQ(m_lpDevice->GetRenderState(RS_LIGHTING, &value), GFX_OK);
    EXPECT_EQ(value, 0u);
    ASSERT_EQ(m_lpDevice->GetSamplerState(3, SAMP_MINFILTER, &value), GFX_OK);
    EXPECT_EQ(value, TEXF_LINEAR);
    GfxMatrix got{};
    ASSERT_EQ(m_lpDevice->GetTransform(TS_WORLD, &got), GFX_OK);
    EXPECT_EQ(got.m[3][0], 7.0f);
    // Getters of the interface are recorded as well, while the recorder's own RenderState, used
    // several times above, adds nothing under this name.
    EXPECT_EQ(d->CallsNamed("GetRenderState").size(), 1u);
}

// Answers are used up one per call: first those from the settings, then those queued on the
// device, and GFX_OK once both have run out.
TEST_F(GfxRecorderTest, CooperativeLevelsComeFromTheSettingsThenTheQueueThenOk) {
    GfxRecordingSystem::Config().cooperativeLevels = {GFXERR_DEVICELOST};
    GfxRecordingDevice* d = Make();
    ASSERT_NE(d, nullptr);
    d->QueueCooperativeLevels({GFXERR_DEVICELOST, GFXERR_DEVICENOTRESET});
    // The first value is from the settings and the next two from the queue. The last two show that
    // GFX_OK goes on being returned.
    const GfxResult expected[] = {GFXERR_DEVICELOST, GFXERR_DEVICELOST, GFXERR_DEVICENOTRESET, GFX_OK, GFX_OK};
    for (GfxResult r : expected) EXPECT_EQ(m_lpDevice->TestCooperativeLevel(), r);
    EXPECT_EQ(d->CallsNamed("TestCooperativeLevel").size(), 5u);
}

TEST_F(GfxRecorderTest, ResetSucceedsOrFailsByTheSettings) {
    // The same rule decides on creation and on reset. Make asks for a width of 1024, so it passes.
    GfxRecordingSystem::Config().acceptSize = [](std::uint32_t w, std::uint32_t, std::uint32_t) { return w != 640; };
    GfxRecordingDevice* d = Make();
    ASSERT_NE(d, nullptr);
    m_lpDevice->SetRenderState(RS_LIGHTING, 0);
    GfxPresentParameters p = Parameters(800, 600);
    ASSERT_EQ(m_lpDevice->Reset(&p), GFX_OK);
    EXPECT_EQ(d->Parameters().backBufferWidth, 800u);
    EXPECT_EQ(d->RenderState(RS_LIGHTING), 1u);  // back to its default
    EXPECT_EQ(d->Viewport().width, 800u);
    // A size the settings refuse.
    p = Parameters(640, 480);
    // A refused reset reports a lost device and leaves the earlier parameters in place, so the
    // width is still 800.
    EXPECT_EQ(m_lpDevice->Reset(&p), GFXERR_DEVICELOST);
    EXPECT_EQ(d->Parameters().backBufferWidth, 800u);
    // Takes a copy of the record, so it doesn't depend on the list returned by the call.
    const GfxCall reset = d->CallsNamed("Reset").back();
    EXPECT_EQ(reset.args, (std::vector<double>{640, 480, FMT_A8R8G8B8, 0}));

    // Make overwrites both pointers, so the first device and system have to be released here, the
    // device first.
    m_lpDevice->Release();
    m_lpDevice = nullptr;
    m_lpSystem->Release();
    m_lpSystem = nullptr;
    GfxRecordingSystem::Config() = {};
    // Set after the settings are cleared and before Make reads them. With this off, a reset fails
    // even at the size the device was just created with.
    GfxRecordingSystem::Config().resetSucceeds = false;
    d = Make();
    ASSERT_NE(d, nullptr);
    p = Parameters(1024, 768);
    EXPECT_EQ(m_lpDevice->Reset(&p), GFXERR_DEVICELOST);
}

// Goes through each kind of resource in turn: its contents can be locked, the device's hold on it
// starts and ends with the matching set call, and the test releases what it was given.
TEST_F(GfxRecorderTest, TexturesSurfacesAndBuffersLiveInMemory) {
    GfxRecordingDevice* d = Make();
    ASSERT_NE(d, nullptr);
    GfxTexture* texture = nullptr;
    ASSERT_EQ(m_lpDevice->CreateTexture(16, 8, 0, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), GFX_OK);
    // The longer side sets the length of the chain: 16, 8, 4, 2, 1.
    EXPECT_EQ(texture->GetLevelCount(), 5u);
    GfxLockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), GFX_OK);
    // At least 16 pixels of 4 bytes; padding beyond that would be allowed.
    EXPECT_GE(locked.pitch, 64);
    texture->UnlockRect(0);
    // The device holds a reference while the texture is set.
    m_lpDevice->SetTexture(0, texture);
    EXPECT_EQ(d->Texture(0), texture);
    texture->AddRef();
    // The extra reference is added and dropped only to read the count: one held by the test and
    // one by the device.
    EXPECT_EQ(texture->Release(), 2u);
    m_lpDevice->SetTexture(0, nullptr);
    EXPECT_EQ(d->Texture(0), nullptr);
    texture->Release();
    // A side of 4096 is over the default limit of 2048, the one MaxTextureSize reports further
    // down.
    EXPECT_EQ(m_lpDevice->CreateTexture(4096, 8, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), GFXERR_INVALIDCALL);

    GfxSurface* surface = nullptr;
    ASSERT_EQ(m_lpDevice->CreateOffscreenPlainSurface(8, 4, FMT_X8R8G8B8, POOL_SYSTEMMEM, &surface), GFX_OK);
    surface->Release();
    ASSERT_EQ(m_lpDevice->GetBackBufferData(&surface), GFX_OK);
    GfxSurfaceDesc desc;
    ASSERT_EQ(surface->GetDesc(&desc), GFX_OK);
    // The back buffer has the size and format the device was created with, here the defaults of
    // Make.
    EXPECT_EQ(desc.width, 1024u);
    EXPECT_EQ(desc.format, FMT_A8R8G8B8);
    surface->Release();
    EXPECT_EQ(m_lpDevice->MaxTextureSize(), 2048u);

    // A buffer drawn from stream 0: the vertices drawn are recorded; drawing
    // from memory then unsets the stream.
    GfxVertexBuffer* buffer = nullptr;
    // 72 bytes hold three vertices of 24 bytes each.
    ASSERT_EQ(m_lpDevice->CreateVertexBuffer(72, USAGE_DYNAMIC, 0x142, POOL_DEFAULT, &buffer), GFX_OK);
    void* bytes = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &bytes, LOCK_DISCARD), GFX_OK);
    // Each byte holds its own offset, so the first byte of a recorded draw tells where in the
    // buffer it began.
    for (int i = 0; i < 72; ++i) static_cast<std::uint8_t*>(bytes)[i] = static_cast<std::uint8_t>(i);
    buffer->Unlock();
    m_lpDevice->SetStreamSource(0, buffer, 0, 24);
    EXPECT_EQ(d->StreamSource(), buffer);
    EXPECT_EQ(m_lpDevice->DrawPrimitive(PT_LINELIST, 1, 1), GFX_OK);
    const GfxCall draw = d->CallsNamed("DrawPrimitive").back();
    EXPECT_EQ(draw.args, (std::vector<double>{PT_LINELIST, 1, 1}));
    // One line starting at vertex 1 takes two vertices, 48 bytes, beginning at offset 24.
    ASSERT_EQ(draw.vertices.size(), 48u);
    EXPECT_EQ(draw.vertices.front(), 24);
    const float v[6] = {};
    m_lpDevice->DrawPrimitiveUP(PT_POINTLIST, 1, v, 24);
    EXPECT_EQ(d->StreamSource(), nullptr);
    // The draw from memory above removed the stream, so there is nothing left to draw from and the
    // call fails.
    EXPECT_EQ(m_lpDevice->DrawPrimitive(PT_LINELIST, 0, 1), GFXERR_INVALIDCALL);
    buffer->Release();

    const GfxVertexElement elements[] = {{0, 0, DECLTYPE_FLOAT4, 0, DECLUSAGE_POSITIONT, 0}, GFX_DECL_END};
    GfxVertexDeclaration* declaration = nullptr;
    ASSERT_EQ(m_lpDevice->CreateVertexDeclaration(elements, &declaration), GFX_OK);
    // Only the real element is counted, not the end marker that closes the list.
    EXPECT_EQ(d->CallsNamed("CreateVertexDeclaration").back().args, (std::vector<double>{1}));
    m_lpDevice->SetVertexDeclaration(declaration);
    EXPECT_EQ(d->VertexDeclaration(), declaration);
    m_lpDevice->SetFVF(0x1C4);
    // A vertex format code and a declaration replace each other, so setting the code dropped the
    // declaration.
    EXPECT_EQ(d->VertexDeclaration(), nullptr);
    declaration->Release();
}

// Scenes can be neither ended before they begin nor nested. Missing data, an out-of-range texture
// slot and a non-null vertex shader are refused too.
TEST_F(GfxRecorderTest, ScenesPairAndBadCallsFail) {
    GfxRecordingDevice* d = Make();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(m_lpDevice->EndScene(), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->BeginScene(), GFX_OK);
    EXPECT_TRUE(d->InScene());
    EXPECT_EQ(m_lpDevice->BeginScene(), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->EndScene(), GFX_OK);
    EXPECT_EQ(m_lpDevice->SetViewport(nullptr), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->SetTransform(TS_WORLD, nullptr), GFXERR_INVALIDCALL);
    // Null is a valid texture, as it clears a slot, so it is the slot number 8 that is refused.
    EXPECT_EQ(m_lpDevice->SetTexture(8, nullptr), GFXERR_INVALIDCALL);
    int shader = 0;
    EXPECT_EQ(m_lpDevice->SetVertexShader(&shader), GFXERR_INVALIDCALL);
    EXPECT_EQ(m_lpDevice->DrawPrimitiveUP(PT_TRIANGLELIST, 1, nullptr, 32), GFXERR_INVALIDCALL);
    // Promises two rectangles but passes none.
    EXPECT_EQ(m_lpDevice->Clear(2, nullptr, CLEAR_TARGET, 0, 1.0f, 0), GFXERR_INVALIDCALL);
    // Failed calls are recorded too.
    EXPECT_EQ(d->CallsNamed("SetViewport").size(), 1u);
    // There was no viewport to copy values from, so the record has the name but no arguments.
    EXPECT_EQ(d->CallsNamed("SetViewport")[0].args.size(), 0u);
}
