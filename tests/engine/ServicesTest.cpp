// The world's service registry: per-world entries that follow their owner's lifetime.
#include "engine/World.h"

#include <gtest/gtest.h>

#include <memory>

using namespace eng;

namespace {

// Checks a registry that finds one service per type in each world. A provided service is lent by
// reference and its entry ends with its owner, while an adopted one belongs to the world. A
// missing service reads as null: service logs that, find stays quiet.
struct Clock {
    int ticks = 0;
};

// The clock lives inside its owner, so an entry that outlasted the behaviour would point to freed
// memory.
struct ClockOwner : Behaviour {
    Clock clock;
    void awake() override { world().services().provide<Clock>(clock, *this); }
};

struct Adopted : Tracked {
    explicit Adopted(bool& gone) : gone_(gone) {}
    ~Adopted() { gone_ = true; }
    bool& gone_;
};

} // namespace

TEST(Services, TwoWorldsInOneProcessDoNotSeeEachOthersServices) {
    World a, b;
    // Adding the behaviour wakes it, so the service can be looked up on the next line without a
    // frame in between.
    auto& owner = a.create("Clock").add<ClockOwner>();
    EXPECT_EQ(a.service<Clock>(), &owner.clock);
    EXPECT_EQ(b.service<Clock>(), nullptr);
    EXPECT_EQ(b.services().find<Clock>(), nullptr);

    auto& other = b.create("Clock").add<ClockOwner>();
    EXPECT_EQ(a.service<Clock>(), &owner.clock);
    EXPECT_EQ(b.service<Clock>(), &other.clock);
}

TEST(Services, AMissingServiceReadsEmptyWithOneLogLineBeforeAndAfterItsOwner) {
    World w;
    // Contains the type's printed name, so renaming Clock or moving it to another namespace
    // changes the expected text.
    const char* line = "Service (anonymous namespace)::Clock is not registered";
    // Before registration: empty, logged once however often it is asked for.
    EXPECT_EQ(w.service<Clock>(), nullptr);
    EXPECT_EQ(w.service<Clock>(), nullptr);
    EXPECT_EQ(w.log().count(line), 1u);
    // The quiet lookup never logs.
    EXPECT_EQ(w.services().find<Clock>(), nullptr);
    EXPECT_EQ(w.log().count(line), 1u);

    Object& o = w.create("Clock");
    auto& owner = o.add<ClockOwner>();
    ASSERT_EQ(w.service<Clock>(), &owner.clock);

    // After its owner is gone: empty again, never the freed clock, and one more line.
    w.destroy(o);
    w.advance(0.02f);
    EXPECT_EQ(w.service<Clock>(), nullptr);
    EXPECT_EQ(w.service<Clock>(), nullptr);
    // Having been registered in between, the service may be reported missing once more; the
    // repeated lookup still adds nothing.
    EXPECT_EQ(w.log().count(line), 2u);
}

TEST(Services, WithdrawEndsOnlyTheOwnersEntryAndALaterOneReplacesAnEarlierOne) {
    World w;
    Clock first, second;
    Tracked ownerA, ownerB;
    w.services().provide<Clock>(first, ownerA);
    w.services().provide<Clock>(second, ownerB);
    EXPECT_EQ(w.service<Clock>(), &second);
    w.services().withdraw<Clock>(ownerA); // not the holder: nothing changes
    EXPECT_EQ(w.service<Clock>(), &second);
    w.services().withdraw<Clock>(ownerB);
    EXPECT_EQ(w.services().find<Clock>(), nullptr);
}

TEST(Services, AnAdoptedServiceLastsUntilEveryObjectIsGone) {
    bool gone = false;
    struct Reader : Behaviour {
        bool* sawIt = nullptr;
        void onDestroy() override { *sawIt = world().services().find<Adopted>() != nullptr; }
    };
    // Declared outside the block because the reader writes to it while the world is being torn
    // down.
    bool readerSawIt = false;
    {
        World w;
        w.services().adopt(std::make_unique<Adopted>(gone));
        w.create("Reader").add<Reader>().sawIt = &readerSawIt;
        EXPECT_NE(w.services().find<Adopted>(), nullptr);
    }
    // The world must destroy its objects before its adopted services, or the reader's last lookup
    // would find nothing.
    EXPECT_TRUE(readerSawIt) << "objects torn down with the world still reach it";
    EXPECT_TRUE(gone);
}
