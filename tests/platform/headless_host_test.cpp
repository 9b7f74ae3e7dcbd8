#include "platform/headless/headless_host.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace hl = platform::headless;

namespace {
// Drains the messages due at the current tick; later ones stay queued for a call after the clock
// has moved.
std::vector<platform::Message> TakeAll() {
    std::vector<platform::Message> out;
    platform::Message m;
    while (platform::PeekMessage(m)) out.push_back(m);
    return out;
}
}  // namespace

TEST(HeadlessHost, TimedMessagesArriveInTickOrderAcrossTheWrap) {
    // The clock starts 16 ticks before the 32-bit wrap. D is due in 8 ticks and A in 32, although
    // A's tick is the smaller number and it was posted first.
    hl::Reset(0xFFFFFFF0u);
    hl::PostKeyDown(platform::kVkA, 0x00000010u);  // after the wrap
    hl::PostKeyDown(platform::kVkD, 0xFFFFFFF8u);
    hl::PostKeyDown(platform::kVkW);  // at once
    auto now = TakeAll();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].code, static_cast<std::uint32_t>(platform::kVkW));
    platform::Sleep(8);
    now = TakeAll();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].code, static_cast<std::uint32_t>(platform::kVkD));
    EXPECT_FALSE(hl::IsKeyDown(platform::kVkA));
    platform::Sleep(0x18);
    EXPECT_EQ(platform::GetTickCount(), 0x10u);
    EXPECT_TRUE(hl::IsKeyDown(platform::kVkA));  // the keyboard acts at its tick, queue or not
    now = TakeAll();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(hl::Sleeps(), (std::vector<std::uint32_t>{8, 0x18}));
}

TEST(HeadlessHost, AsyncKeyStateReportsHeldAndPressedSinceTheLastQuery) {
    hl::Reset(100);
    EXPECT_EQ(platform::GetAsyncKeyState(platform::kVkG), 0);
    hl::PostKeyDown(platform::kVkG);
    hl::PostKeyUp(platform::kVkG);
    EXPECT_EQ(platform::GetAsyncKeyState(platform::kVkG), 0x0001);  // pressed and let go
    EXPECT_EQ(platform::GetAsyncKeyState(platform::kVkG), 0);
    hl::PostKeyDown(platform::kVkG);
    // The top bit says the key is down now, the low bit that it was pressed since the last query.
    // Each query clears the low bit, so the next one gives 0x8000.
    EXPECT_EQ(platform::GetAsyncKeyState(platform::kVkG), 0x8001);
    EXPECT_EQ(platform::GetAsyncKeyState(platform::kVkG), 0x8000);  // still held
}

TEST(HeadlessHost, RecordsBoxesAndAnswersTheNameDialogFromItsScript) {
    hl::Reset();
    platform::MessageBox("text", "caption");
    ASSERT_EQ(hl::Boxes().size(), 1u);
    EXPECT_EQ(hl::Boxes()[0].text, "text");
    EXPECT_EQ(hl::Boxes()[0].caption, "caption");

    platform::WindowHandle w = platform::CreateGameWindow("Zentrix!", 640, 480, nullptr);
    // Static so that the lambda can reach it without a capture; it therefore outlives the test and
    // is cleared before use.
    static std::vector<std::string> offered;
    offered.clear();
    auto commit = [](const char* text) {
        offered.push_back(text);
        return std::string(text) != "  ";
    };
    EXPECT_FALSE(platform::ShowNameDialog(w, commit));  // nothing scripted: not shown
    // The two spaces are refused by commit, so the same dialog goes on to ACE. The third entry
    // stays in the script for the next dialog.
    hl::ScriptNameDialog({"  ", "ACE", "unused"});
    EXPECT_TRUE(platform::ShowNameDialog(w, commit));
    EXPECT_EQ(offered, (std::vector<std::string>{"  ", "ACE"}));
    EXPECT_EQ(hl::NameDialogsShown(), 1);
    offered.clear();
    EXPECT_TRUE(platform::ShowNameDialog(w, commit));  // the answer left over
    EXPECT_EQ(offered, (std::vector<std::string>{"unused"}));
    // A script that runs out before an answer is accepted: the dialog cannot go on.
    offered.clear();
    hl::ScriptNameDialog({"  "});
    EXPECT_FALSE(platform::ShowNameDialog(w, commit));
    EXPECT_EQ(offered, (std::vector<std::string>{"  "}));
    EXPECT_FALSE(platform::ShowNameDialog(w, commit));  // run out: not shown, nothing offered
    EXPECT_EQ(offered.size(), 1u);
    platform::DestroyGameWindow(w);
    EXPECT_FALSE(platform::ShowNameDialog(w, commit));  // no window, no dialog
}

TEST(HeadlessHost, PresentKeepsACopyOfTheLastFrame) {
    hl::Reset();
    platform::WindowHandle w = platform::CreateGameWindow("Zentrix!", 640, 480, nullptr);
    int width = 0, height = 0;
    platform::GetClientSize(w, width, height);
    EXPECT_EQ(width, 634);
    EXPECT_EQ(height, 436);
    raster::Bitmap buffer(width, height);
    buffer.SetColor(1, 2, raster::Rgb(9, 8, 7));
    platform::Present(w, buffer);
    // Changing the buffer after the present shows that the recorded frame does not share its
    // pixels.
    buffer.SetColor(1, 2, 0);
    EXPECT_EQ(hl::PresentedFrames(), 1);
    EXPECT_EQ(hl::LastFrame().GetColor(1, 2), raster::Rgb(9, 8, 7));
}
