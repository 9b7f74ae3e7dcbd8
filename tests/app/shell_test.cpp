/*
 * Checks frame pacing, window messages, menu commands and the main loop against a headless host
 * whose clock the tests control, which makes pass counts and end times exact. The tests that run
 * GameMain post their timed events first, since it returns only after a quit. The others call a
 * single function and look at the flags, sleeps, pointer or window it leaves behind.
 */
#include "app/shell.h"

#include <gtest/gtest.h>

#include "app/game_flow.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "res/resource.h"
#include "support/game_test.h"

namespace hl = platform::headless;
using zentrix_test::FreshHost;
using zentrix_test::StartGame;

struct PaceCase {
    std::uint32_t start;
    std::uint32_t work;
    // The exact sleeps expected, in order; an empty list means no sleep call at all, not even one
    // of 0 ms.
    std::vector<std::uint32_t> sleeps;
};

class FramePacing : public testing::TestWithParam<PaceCase> {};

TEST_P(FramePacing, SleepsForWhatIsLeftOfFifteenMilliseconds) {
    const PaceCase& c = GetParam();
    FreshHost(c.start);
    const std::uint32_t t0 = platform::GetTickCount();
    hl::AdvanceClock(c.work);
    PaceFrame(t0);
    EXPECT_EQ(hl::Sleeps(), c.sleeps);
    EXPECT_EQ(hl::Now() - c.start, std::max<std::uint32_t>(c.work, 15));
}

// Work of exactly 15 ms uses up the budget. From 0xFFFFFFFE, 4 ms of work leaves the counter at 2,
// yet the unsigned difference is still 4, so 11 ms remain to sleep.
INSTANTIATE_TEST_SUITE_P(Budget, FramePacing,
                         testing::Values(PaceCase{0, 4, {11}}, PaceCase{0, 0, {15}},
                                         PaceCase{0, 14, {1}}, PaceCase{0, 15, {}},
                                         PaceCase{0, 40, {}},
                                         // across the wrap of the 32-bit counter
                                         PaceCase{0xFFFFFFFEu, 4, {11}},
                                         PaceCase{0xFFFFFFF0u, 20, {}},
                                         PaceCase{0xFFFFFFFFu, 15, {}}));

TEST(WindowProcedure, EveryKeyMessageIsHandledKnownOrNot) {
    StartGame();
    for (auto kind : {platform::MessageKind::KeyDown, platform::MessageKind::KeyUp}) {
        for (std::uint32_t vk : {0x47u, 0x70u, 0x5Au, 0x0Du, 0xFFu}) {
            platform::Message m;
            m.kind = kind;
            m.code = vk;
            EXPECT_TRUE(GameWindowProc(m)) << vk;
        }
    }
    platform::Message other;
    other.kind = platform::MessageKind::Other;
    EXPECT_FALSE(GameWindowProc(other));  // default processing
}

TEST(WindowProcedure, MouseMovesBelowTheTopRowThrowThePointerUp) {
    StartGame();
    struct Move {
        int x, y;
        bool moves;
    };
    for (const Move& m : {Move{100, 0, false}, Move{100, 1, true}, Move{633, 435, true},
                          Move{0, 200, true}, Move{0xFFFF, 7, true}}) {
        // The host's count runs on through the loop, so each move is judged by the difference it
        // makes.
        const int before = hl::CursorMoves();
        platform::Message msg;
        msg.kind = platform::MessageKind::MouseMove;
        msg.x = static_cast<std::uint16_t>(m.x);
        msg.y = static_cast<std::uint16_t>(m.y);
        EXPECT_TRUE(GameWindowProc(msg));
        EXPECT_EQ(hl::CursorMoves() - before, m.moves ? 1 : 0) << m.x << "," << m.y;
        if (m.moves) {
            // For x = 0xFFFF this expects 65535, so the 16-bit coordinate must not turn into a
            // signed -1 on its way to the pointer.
            EXPECT_EQ(hl::CursorX(), m.x);
            EXPECT_EQ(hl::CursorY(), 22);
        }
    }
}

TEST(WindowProcedure, CloseRequestSetsTheQuitFlagAndDestroysTheWindow) {
    StartGame();
    // Without this, the last check would pass even if no window had ever been opened.
    ASSERT_TRUE(hl::WindowExists());
    platform::Message m;
    m.kind = platform::MessageKind::Close;
    EXPECT_TRUE(GameWindowProc(m));
    EXPECT_TRUE(quitFlag);
    EXPECT_FALSE(hl::WindowExists());
}

TEST(EntryPoint, OpensTheWindowAndCloseDuringTheTitleSkipsTheFrameLoop) {
    zentrix_test::RunFolder folder(true);
    FreshHost(5000);
    hl::PostClose(5100);
    EXPECT_EQ(platform::GameMain(), 0);
    EXPECT_EQ(hl::WindowTitle(), "");  // destroyed by the close request
    // Title passes run every 15 ms until the close at 5100: the pass that drains it still
    // presents, and no game frame follows.
    const int titlePasses = (5100 - 5000 + 14) / 15 + 1;
    // 114 / 15 + 1 gives 8 passes, at 5000, 5015 and so on to 5105; the close due at 5100 is first
    // seen by the one at 5105.
    EXPECT_EQ(hl::PresentedFrames(), titlePasses);
    EXPECT_EQ(waveCounter, 0);
}

TEST(EntryPoint, ExitCommandEndsThePrograms) {
    FreshHost(0);
    // Due while the title is still up, which lets commands through although it drops ordinary key
    // presses.
    hl::PostCommand(ID_GAME_EXIT, 50);
    EXPECT_EQ(platform::GameMain(), 0);
    EXPECT_TRUE(quitFlag);
    EXPECT_FALSE(hl::WindowExists());
}

TEST(EntryPoint, UnknownCommandsDoNothing) {
    StartGame();
    for (std::uint32_t id : {0u, 40004u, 40008u, 0xFFFFu}) HandleMenuCommand(id);
    EXPECT_FALSE(quitFlag);
    EXPECT_TRUE(hl::WindowExists());
    EXPECT_TRUE(hl::Boxes().empty());
}

TEST(FrameLoop, ACloseDuringTheDrainStillRunsThatPassesFrame) {
    zentrix_test::RunFolder folder(true);
    FreshHost(0);
    // Held G ends the title at its first pass after 500 ms: the pass at 510.
    hl::PostKeyDown(platform::kVkG, 0);
    hl::PostClose(600);
    // From 510 to 600 in steps of 15 there are 7 passes. The clock reads 510 for both the last
    // title pass and the first game pass, because the title returns without sleeping on the pass
    // that ends it.
    EXPECT_EQ(platform::GameMain(), 0);
    // 35 title passes (0 .. 510), then frame-loop passes at 510 ... 600: the one at 600 drains
    // the close, still runs its frame and sleeps its 15 ms.
    EXPECT_EQ(hl::PresentedFrames(), 35 + 7);
    EXPECT_EQ(hl::Now(), 615u);
}
