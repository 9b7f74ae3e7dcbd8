// The window procedure and the loops' shared message handling and pacing.

#include "app/game_flow.h"
#include "app/shell.h"
#include "gfx/canvas.h"
#include "player/ship_controls.h"

bool quitFlag = false;
platform::WindowHandle gameWindow = nullptr;
std::uint32_t frameStartTick = 0;

bool GameWindowProc(const platform::Message& message) {
    using platform::MessageKind;
    switch (message.kind) {
        case MessageKind::Paint:
            // The next present repaints the client area.
            platform::ValidateWindow(gameWindow);
            return true;
        case MessageKind::Close:
            quitFlag = true;
            platform::DestroyGameWindow(gameWindow);
            return true;
        // Key messages never reach the default processing, known or not.
        case MessageKind::KeyDown:
            ShipKeyDown(playerShip, static_cast<int>(message.code));
            return true;
        case MessageKind::KeyUp:
            ShipKeyUp(playerShip, static_cast<int>(message.code));
            return true;
        case MessageKind::Command:
            HandleMenuCommand(message.code & 0xFFFFu);
            return true;
        case MessageKind::MouseMove:
            // Keeps the pointer out of the play area: up into the bars above it, same column.
            if (message.y != 0) platform::SetCursorPos(message.x, 22);
            return true;
        case MessageKind::Other:
            break;
    }
    return false;
}

void DrainMessages(bool dropInput) {
    platform::Message message;
    while (platform::PeekMessage(message)) {
        if (dropInput && (message.kind == platform::MessageKind::KeyDown ||
                          message.kind == platform::MessageKind::MouseMove)) {
            continue;
        }
        platform::TranslateMessage(message);
        platform::DispatchMessage(message);
    }
}

void PaceFrame(std::uint32_t t0) {
    const std::uint32_t elapsed = platform::GetTickCount() - t0;
    if (elapsed < kFrameBudgetMs) platform::Sleep(kFrameBudgetMs - elapsed);
}

void RunFrameLoop() {
    while (!quitFlag) {
        frameStartTick = platform::GetTickCount();
        DrainMessages(false);
        GameFrame();
        PaceFrame(frameStartTick);
    }
}

void ResetShellForTest() {
    quitFlag = false;
    gameWindow = nullptr;
    frameStartTick = 0;
    key1Held = key2Held = key3Held = key4Held = false;
    theCanvas.Release();
}
