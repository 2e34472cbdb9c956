// Tests of the one-instance classes: Singleton<T> and the graphics core's
// seven-slot registry CSingleton.
#include "engine/core/Singleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/CSingleton.h"

namespace {

// Checks two ways of keeping a single object per process: one slot per type, filled by
// constructing a class derived from Singleton<T>, and the numbered slots of CSingleton, filled by
// explicit Register calls. The first kind empties when the object is destroyed, the second only
// when null is registered, which is why its fixture clears the slots around each test. Both report
// misuse by throwing an Exception pointer that the catcher has to delete, so the tests free it by
// hand or hold it in a unique_ptr.
class Widget : public Singleton<Widget> {
public:
    int m_nValue = 7;
};

/// Singleton is not the first base, so the registered pointer must be adjusted to the T.
class Base {
public:
    virtual ~Base() = default;
    int m_nPadding[4] = {};
};
class Gadget : public Base, public Singleton<Gadget> {};

}  // namespace

namespace Pathing {
// A named namespace gives this type a readable qualified name, which the tests of the exception
// source and of TypeNameOf compare in full.
class Engine : public Singleton<Engine> {};
}  // namespace Pathing

TEST(SingletonTest, AccessorThrowsWhenNothingIsRegistered) {
    EXPECT_FALSE(Singleton<Widget>::Exists());
    try {
        Singleton<Widget>::Instance();
        FAIL() << "no throw";
    } catch (Exception* e) {
        EXPECT_EQ(e->GetDescription(), u"Singleton is empty");
        EXPECT_EQ(e->GetSource(), u"Singleton<T>");
        EXPECT_EQ(e->GetParameters(), nullptr);
        EXPECT_EQ(e->GetFile(), u"Singleton.h");
        // The checks above are EXPECT, which carry on after a failure, so this delete is reached.
        // An ASSERT there would return from the test and leak the exception.
        delete e;
    }
}

TEST(SingletonTest, SecondInstanceThrowsAndTheFirstStays) {
    {
        Widget first;
        EXPECT_EQ(Singleton<Widget>::Instance(), &first);
        try {
            Widget second;
            FAIL() << "no throw";
        } catch (Exception* e) {
            EXPECT_EQ(e->GetDescription(),
                      u"Singleton class already exists. No two singleton classes could be instantiated");
            EXPECT_EQ(e->GetSource(), u"Singleton<(anonymous namespace)::Widget>*");
            EXPECT_EQ(e->GetParameters(), nullptr);
            EXPECT_EQ(e->GetFile(), u"Singleton.h");
            delete e;
        }
        // The second object's construction failed, so its Singleton part was never complete and
        // its destructor does not run. The slot therefore still holds the first object.
        EXPECT_EQ(Singleton<Widget>::Instance(), &first);
        EXPECT_EQ(Singleton<Widget>::Instance()->m_nValue, 7);
    }
    // Destroying the first empties the slot.
    EXPECT_FALSE(Singleton<Widget>::Exists());
    // EXPECT_THROW drops the pointer it catches, which would leak the exception. The inner handler
    // deletes the object and rethrows the pointer, which is then matched by type only and not
    // read.
    EXPECT_THROW(
        {
            try {
                Singleton<Widget>::Instance();
            } catch (Exception* e) {
                delete e;
                throw;
            }
        },
        Exception*);
    // And a new object may register again.
    Widget again;
    EXPECT_EQ(Singleton<Widget>::Instance(), &again);
}

TEST(SingletonTest, SourceIsTheTypeNameOfAPointerToTheBase) {
    Pathing::Engine first;
    try {
        Pathing::Engine second;
        FAIL() << "no throw";
    } catch (Exception* e) {
        EXPECT_EQ(e->GetSource(), u"Singleton<Pathing::Engine>*");
        delete e;
    }
}

TEST(SingletonTest, RegistersTheDerivedObjectNotTheBasePart) {
    auto gadget = std::make_unique<Gadget>();
    EXPECT_EQ(Singleton<Gadget>::Instance(), gadget.get());
    // Destroying the object through its owner must empty the slot, just as leaving a scope does.
    gadget.reset();
    EXPECT_FALSE(Singleton<Gadget>::Exists());
}

TEST(TypeNameOfTest, DemanglesAndKeepsWhatItCannotRead) {
    EXPECT_EQ(TypeNameOf(typeid(Singleton<Pathing::Engine>*).name()), u"Singleton<Pathing::Engine>*");
    EXPECT_EQ(TypeNameOf(typeid(int*).name()), u"int*");
    // Text that cannot be demangled comes back unchanged, and a null name gives an empty string,
    // so callers need no check of their own.
    EXPECT_EQ(TypeNameOf("not a mangled name"), u"not a mangled name");
    EXPECT_EQ(TypeNameOf(nullptr), u"");
}

namespace {

/// Empties every slot before and after each test, since the slots are process-wide.
class CSingletonTest : public ::testing::Test {
protected:
    void SetUp() override { EmptyAll(); }
    void TearDown() override { EmptyAll(); }
    static void EmptyAll() {
        // Null is registered whatever the slot holds, so registering it on an empty slot must
        // succeed too.
        for (int slot = 0; slot < CSingleton::kSlotCount; ++slot) CSingleton::Register(slot, nullptr);
    }

    /// The exception thrown by f, or null.
    template <class F>
    static std::unique_ptr<Exception> Thrown(F f) {
        // Only an Exception pointer is caught, and its ownership passes to the caller. Anything
        // else that f throws goes on to the test framework.
        try {
            f();
        } catch (Exception* e) {
            return std::unique_ptr<Exception>(e);
        }
        return nullptr;
    }

    // Only the addresses of these integers are used, one for each slot; their values are never
    // read.
    int m_objects[7] = {};
};

}  // namespace

TEST_F(CSingletonTest, AccessorsReturnTheirSlots) {
    CSingleton::Register(0, &m_objects[0]);
    CSingleton::Register(1, &m_objects[1]);
    CSingleton::Register(2, &m_objects[2]);
    CSingleton::Register(3, &m_objects[3]);
    CSingleton::Register(4, &m_objects[4]);
    // The accessors return their own pointer types while the slots were filled with integer
    // addresses. Casting to void* compares the addresses without using the objects.
    EXPECT_EQ(static_cast<void*>(CSingleton::GetDevice()), &m_objects[0]);
    EXPECT_EQ(static_cast<void*>(CSingleton::GetD3DDevice()), &m_objects[1]);
    EXPECT_EQ(static_cast<void*>(CSingleton::GetRenderer()), &m_objects[2]);
    EXPECT_EQ(static_cast<void*>(CSingleton::GetCamera()), &m_objects[4]);
}

TEST_F(CSingletonTest, EmptySlotsThrowTheirMessages) {
    struct Case {
        // Lambdas without captures convert to this plain function pointer, so accessors with
        // different return types fit in one table.
        void* (*get)();
        const char16_t* message;
    };
    const Case cases[] = {
        {[]() -> void* { return CSingleton::GetDevice(); }, u"Device singleton does not exist"},
        {[]() -> void* { return CSingleton::GetD3DDevice(); }, u"D3D Device singleton does not exist"},
        {[]() -> void* { return CSingleton::GetRenderer(); }, u"Renderer singleton does not exist"},
        {[]() -> void* { return CSingleton::GetCamera(); }, u"Camera singleton does not exist"},
    };
    // Slot 3 is occupied to show that the camera reads slot 4, not the next one.
    CSingleton::Register(3, &m_objects[3]);
    for (const Case& c : cases) {
        auto e = Thrown(c.get);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetDescription(), c.message);
        EXPECT_EQ(e->GetSource(), u"CSingleton class");
        EXPECT_EQ(e->GetParameters(), nullptr);
    }
}

TEST_F(CSingletonTest, SlotsOutsideTheRangeThrow) {
    // Valid slots run from 0 to 6, so -1 and 7 are the nearest values outside on either side.
    for (int slot : {-1, 7, 100}) {
        auto e = Thrown([&] { CSingleton::Register(slot, &m_objects[0]); });
        ASSERT_NE(e, nullptr) << "slot " << slot;
        EXPECT_EQ(e->GetDescription(), u"There is no such Singleton object. Array out of bound");
        EXPECT_EQ(e->GetSource(), u"CSingleton class");
        EXPECT_EQ(e->GetParameters(), nullptr);
    }
    // Even emptying a slot out of range is refused.
    EXPECT_NE(Thrown([] { CSingleton::Register(7, nullptr); }), nullptr);
    // Slots 5 and 6 exist although nothing uses them.
    EXPECT_EQ(Thrown([&] { CSingleton::Register(6, &m_objects[6]); }), nullptr);
}

TEST_F(CSingletonTest, OccupiedSlotRefusesASecondObjectAndKeepsTheFirst) {
    CSingleton::Register(2, &m_objects[0]);
    auto e = Thrown([&] { CSingleton::Register(2, &m_objects[1]); });
    ASSERT_NE(e, nullptr);
    // The whole text is compared, so its spelling here has to match the registry's message letter
    // for letter.
    EXPECT_EQ(e->GetDescription(), u"Singleton lcass already existed. Singleton class cannot be createed twice");
    EXPECT_EQ(e->GetSource(), u"CSingleton class");
    EXPECT_EQ(e->GetParameters(), nullptr);
    EXPECT_EQ(static_cast<void*>(CSingleton::GetRenderer()), &m_objects[0]);
}

TEST_F(CSingletonTest, NullEmptiesAnOccupiedSlot) {
    CSingleton::Register(4, &m_objects[0]);
    CSingleton::Register(4, nullptr);
    EXPECT_NE(Thrown([] { CSingleton::GetCamera(); }), nullptr);
    // The renderer's way of replacing its camera: empty first, then register.
    CSingleton::Register(4, &m_objects[1]);
    EXPECT_EQ(static_cast<void*>(CSingleton::GetCamera()), &m_objects[1]);
}
