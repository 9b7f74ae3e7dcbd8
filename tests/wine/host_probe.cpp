// A Windows program that drives the Windows host directly, for the Wine checks: the seam's window,
// present, message box and name dialog, each waiting for the check script to act. It writes
// what it saw to probe.log in the current folder and exits with 0 when everything was right.
// With box1.txt in the current folder it draws references instead: a box captioned "High
// Scores" with the bytes of box1.txt, then of box2.txt, then the name dialog, to be held
// against the game's own; with held.txt too, the name dialog once more, opened at once on a
// press of N as the game opens it at the end of a game, for keys held as it opens.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "../window/probe_window.h"
#include "platform/host.h"
#include "platform/keys.h"

namespace {

std::FILE* logFile = nullptr;
bool closed = false;
bool goOn = false;
platform::WindowHandle window = nullptr;
std::vector<std::string> committed;

void Log(const std::string& line) {
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

bool ProbeProc(const platform::Message& m) {
    switch (m.kind) {
        case platform::MessageKind::Paint:
            platform::ValidateWindow(window);
            return true;
        case platform::MessageKind::Close:
            closed = true;
            platform::DestroyGameWindow(window);
            return true;
        case platform::MessageKind::KeyDown:
            if (m.code == static_cast<std::uint32_t>(platform::VkForLetter('n'))) goOn = true;
            return true;
        default:
            return false;
    }
}

// Accepts the second text it is offered, so the first Enter must keep the dialog open.
bool Commit(const char* text) {
    committed.emplace_back(text);
    Log("commit '" + committed.back() + "'");
    return committed.size() >= 2;
}

// Nothing when there is no such file.
std::optional<std::string> FileBytes(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

bool CommitName(const char* text) {
    const std::string name = text;
    Log("commit '" + name + "'");
    return name.find_first_not_of(' ') != std::string::npos;
}

int References() {
    int w = 0;
    int h = 0;
    probe::Open("Zentrix probe", ProbeProc, window, w, h, Log);
    probe::Pump();
    platform::Present(window, probe::Frame(w, h));
    for (const char* file : {"box1.txt", "box2.txt"}) {
        const std::optional<std::string> text = FileBytes(file);
        if (!text) continue;
        platform::MessageBox(text->c_str(), "High Scores");
        Log(std::string("closed ") + file);
    }
    bool shown = platform::ShowNameDialog(window, CommitName);
    Log(std::string("dialog ") + (shown ? "shown" : "not shown"));
    if (shown && FileBytes("held.txt")) {
        goOn = false;
        Log("waiting for N");
        const std::uint32_t start = platform::GetTickCount();
        while (!goOn && !closed && platform::GetTickCount() - start < 20000) {
            probe::Pump();
            platform::Sleep(15);
        }
        shown = goOn && platform::ShowNameDialog(window, CommitName);
        Log(std::string("dialog ") + (shown ? "shown" : "not shown"));
    }
    platform::DestroyGameWindow(window);
    return shown ? 0 : 1;
}

}  // namespace

namespace platform {

int GameMain() {
    logFile = std::fopen("probe.log", "wb");  // plain LF lines for the script
    if (logFile == nullptr) return 3;
    if (std::FILE* f = std::fopen("box1.txt", "rb")) {
        std::fclose(f);
        const int status = References();
        std::fclose(logFile);
        return status;
    }
    bool ok = true;

    int w = 0;
    int h = 0;
    probe::Open("Zentrix probe", ProbeProc, window, w, h, Log);
    ok = ok && w > 600 && w < 640 && h > 400 && h < 480;

    // The frame stays up, presented every 15 ms, until the script presses N.
    const raster::Bitmap frame = probe::Frame(w, h);
    Log("presenting");
    const std::uint32_t start = GetTickCount();
    while (!goOn && !closed && GetTickCount() - start < 20000) {
        probe::Pump();
        Present(window, frame);
        Sleep(15);
    }
    Log(goOn ? "key N" : "no key N");
    ok = ok && goOn;

    MessageBox("Probe text", "Probe box");
    Log("box closed");

    const bool shown = ShowNameDialog(window, Commit);
    Log(std::string("dialog ") + (shown ? "shown" : "not shown"));
    // The letters in upper case, and bytes of the Windows code page: E acute is 0xC9.
    ok = ok && shown && committed.size() == 2 && committed[0].empty() && committed[1] == "AB C\xC9";

    DestroyGameWindow(window);
    const bool shownAfter = ShowNameDialog(window, Commit);
    Log(std::string("dialog after destroy ") + (shownAfter ? "shown" : "not shown"));
    ok = ok && !shownAfter && committed.size() == 2;

    Log(ok ? "ok" : "wrong");
    std::fclose(logFile);
    return ok ? 0 : 1;
}

}  // namespace platform
