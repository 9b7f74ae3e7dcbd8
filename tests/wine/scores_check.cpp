// Saves of scores.dat through the Windows file store, in the current folder: two games saving at
// once (one waits for the other's lock, as long as the other runs), 300 saves beside two other
// programs reading the table in a loop (each lands), the leftovers of a dead save removed and a
// live process's kept, a read-only table left alone, and a
// damaged table's bytes kept in scores.dat.bad. Each game is
// this program started again ("save NAME SCORE [hold]"); the steps of its save show as small
// files in the folder, and a held save goes on when the file "go-NAME" appears.
//
// A Windows console program, run under Wine by scores_check.sh in `make test`. Exits 0 when
// every check holds.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_store.h"
#include "scores/score_file.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

// Save sets these two and GameProbe reads them, since a store probe is handed only the step and a
// text, not which game is saving.
std::string gameName;
bool holdSave = false;

// The unnamed stream closes at the end of the statement, so the empty file is there for the other
// process once this returns.
void Touch(const std::string& name) {
    std::ofstream(name, std::ios::binary) << "";
}

bool Exists(const std::string& name) {
    return ::GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Polls every 10 ms, 3000 times, so it gives up after about 30 s and returns false.
bool WaitFor(const std::string& name) {
    for (int i = 0; i < 3000; ++i) {
        if (Exists(name)) return true;
        ::Sleep(10);
    }
    return false;
}

// Called from inside the save. Blocking at TemporaryWritten stops the save with its temporary file
// on disk. The wait's result is not used: without a "go-" file the save carries on after about 30
// s.
void GameProbe(platform::StoreStep step, const char*) {
    if (step == platform::StoreStep::LockBusy) Touch("busy-" + gameName);
    if (step == platform::StoreStep::LockTimedOut) Touch("timedout-" + gameName);
    if (step == platform::StoreStep::TemporaryWritten && holdSave) {
        Touch("held-" + gameName);
        WaitFor("go-" + gameName);
    }
}

int Save(const char* name, const char* score, bool hold) {
    gameName = name;
    holdSave = hold;
    platform::SetStoreProbe(GameProbe);
    return SaveNewEntry(kScoreFileName, name, std::atoi(score)).outcome == SaveOutcome::Saved ? 0 : 1;
}

void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string. Binary mode keeps each "\r\n" as two
// bytes for the exact comparisons.
std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int TemporaryFiles() {
    WIN32_FIND_DATAA found;
    const HANDLE search = ::FindFirstFileA("*.tmp", &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        std::printf("scores_check: left: %s\n", found.cFileName);
        ++count;
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return count;
}

// Another game: this program, saving one entry.
class Game {
public:
    explicit Game(const std::string& arguments) {
        char self[MAX_PATH];
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string command = "\"" + std::string(self) + "\" save " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        started_ = ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    nullptr, &startup, &process_) != 0;
    }
    ~Game() {
        if (!started_) return;
        if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(process_.hProcess, 9);
        ::CloseHandle(process_.hThread);
        ::CloseHandle(process_.hProcess);
    }
    DWORD Id() const { return started_ ? process_.dwProcessId : 0; }
    int Finish() {
        if (!started_ || ::WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(process_.hProcess, &code);
        return static_cast<int>(code);
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

int failures = 0;

// A failure is only counted and the check goes on, so one run can report several.
void Expect(bool ok, const char* check, const char* what) {
    if (ok) return;
    std::printf("scores_check: %s: %s\n", check, what);
    ++failures;
}

void Clean() {
    for (const char* name : {kScoreFileName, kDamagedScoreFileName.c_str()}) {
        ::SetFileAttributesA(name, FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(name);
    }
    for (const char* signal :
         {"held-ONE", "held-TWO", "busy-TWO", "timedout-TWO", "go-ONE", "go-TWO"})
        ::DeleteFileA(signal);
}

const std::string kOld = "OLD\r\n5";

// The second game must read the table after it gets the lock: only then does it find ONE 9 and
// write 9, 8, 5 with nothing lost.
void TwoSavesTakeTurns() {
    const char* check = "two saves at once";
    Clean();
    WriteBytes("scores.dat", kOld);
    Game first("ONE 9 hold");
    Expect(WaitFor("held-ONE"), check, "the first save was not held");
    Game second("TWO 8");
    Expect(WaitFor("busy-TWO"), check, "the second save did not wait for the lock");
    Touch("go-ONE");
    Expect(first.Finish() == 0 && second.Finish() == 0, check, "a save failed");
    Expect(ReadBytes("scores.dat") == "ONE\r\n9\r\nTWO\r\n8\r\nOLD\r\n5", check,
           "the table does not hold both entries");
    Expect(TemporaryFiles() == 0, check, "a temporary file was left");
}

void ASaveWaitsWhileTheOtherRuns() {
    const char* check = "a save longer than the old wait";
    Clean();
    WriteBytes("scores.dat", kOld);
    Game first("ONE 9 hold");
    Expect(WaitFor("held-ONE"), check, "the first save was not held");
    Game second("TWO 8");
    Expect(WaitFor("busy-TWO"), check, "the second save did not wait for the lock");
    // Longer than a save ever takes: the second keeps waiting, it never goes ahead alone.
    ::Sleep(2500);
    Expect(!Exists("timedout-TWO"), check, "the second save stopped waiting");
    Expect(ReadBytes("scores.dat") == kOld, check, "the table changed under the lock");
    Touch("go-ONE");
    Expect(first.Finish() == 0 && second.Finish() == 0, check, "a save failed");
    Expect(ReadBytes("scores.dat") == "ONE\r\n9\r\nTWO\r\n8\r\nOLD\r\n5", check,
           "the table does not hold both entries");
    Expect(TemporaryFiles() == 0, check, "a temporary file was left");
}

// Another program reading the table over and over, as a second game, an editor or a backup
// tool does: opened with the sharing given, read, closed, until "stop-reading" appears.
int ReadInALoop(DWORD share) {
    long reads = 0;
    while (!Exists("stop-reading")) {
        const HANDLE file = ::CreateFileA("scores.dat", GENERIC_READ, share, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        char buffer[1024];
        DWORD n = 0;
        ::ReadFile(file, buffer, sizeof buffer, &n, nullptr);
        ::CloseHandle(file);
        ++reads;
    }
    return reads > 0 ? 0 : 1;
}

void SavesBesideProgramsReadingTheTableAllLand() {
    const char* check = "saves beside readers";
    Clean();
    ::DeleteFileA("stop-reading");
    WriteBytes("scores.dat", kOld);
    Game sharing("- - read-sharing-all");
    Game reading("- - read-sharing-read");
    int saved = 0;
    for (int i = 0; i < 300; ++i) {
        const SaveResult result = SaveNewEntry(kScoreFileName, "P", 1000 + i);
        if (result.outcome == SaveOutcome::Saved) {
            ++saved;
        } else if (saved == i) {  // the first that failed
            std::printf("scores_check: save %d: %s\n", i,
                        SaveFailureText(kScoreFileName, result).c_str());
        }
    }
    Touch("stop-reading");
    Expect(sharing.Finish() == 0 && reading.Finish() == 0, check, "a reader read nothing");
    std::printf("scores_check: %d of 300 saves beside two readers landed\n", saved);
    Expect(saved == 300, check, "a save did not land");
    std::string best;
    for (int i = 299; i >= 290; --i)
        best += (i < 299 ? "\r\n" : "") + std::string("P\r\n") + std::to_string(1000 + i);
    Expect(ReadBytes("scores.dat") == best, check, "the table does not hold the last ten");
    Expect(TemporaryFiles() == 0, check, "a temporary file was left");
    ::DeleteFileA("stop-reading");
}

void LeftoversOfDeadSavesAreRemoved() {
    const char* check = "leftovers of saves";
    Clean();
    ::DeleteFileA("stop-reading");
    WriteBytes("scores.dat", kOld);
    Game live("- - read-sharing-all");  // a process that runs while the save does
    const std::string liveName = "scores.dat." + std::to_string(live.Id()) + ".0.tmp";
    const std::string deadName = "scores.dat.999999.0.tmp";  // no process has this id
    const std::string deadCopy = "scores.dat.bad.999999.1.tmp";
    for (const std::string& name : {liveName, deadName, deadCopy}) WriteBytes(name, "left");
    Expect(SaveNewEntry(kScoreFileName, "NEW", 9).outcome == SaveOutcome::Saved, check,
           "the save failed");
    Expect(Exists(liveName), check, "a live process's file was removed");
    Expect(!Exists(deadName) && !Exists(deadCopy), check, "a dead save's file was left");
    Touch("stop-reading");
    live.Finish();  // whether it read before it stopped does not matter here
    ::DeleteFileA(liveName.c_str());
    ::DeleteFileA("stop-reading");
}

void AReadOnlyTableIsLeftAlone() {
    const char* check = "a read-only table";
    Clean();
    WriteBytes("scores.dat", kOld);
    ::SetFileAttributesA("scores.dat", FILE_ATTRIBUTE_READONLY);
    Expect((::GetFileAttributesA("scores.dat") & FILE_ATTRIBUTE_READONLY) != 0, check,
           "the table is not read-only");
    Expect(Save("NEW", "9", false) == 1, check, "the save says it saved");
    Expect(ReadBytes("scores.dat") == kOld, check, "the table changed");
    Expect(TemporaryFiles() == 0 && !Exists(kDamagedScoreFileName), check, "a file was left beside it");
}

void ADamagedTableIsKept() {
    const char* check = "a damaged table";
    Clean();
    const std::string damaged = "A\r\n500\r\n" + std::string(46, 'L') + "\r\n400";
    WriteBytes("scores.dat", damaged);
    Expect(Save("NEW", "450", false) == 0, check, "the save failed");
    Expect(ReadBytes("scores.dat") == "A\r\n500\r\nNEW\r\n450", check, "not the new table");
    Expect(ReadBytes(kDamagedScoreFileName) == damaged, check, "the old bytes are not kept");
    Expect(TemporaryFiles() == 0, check, "a temporary file was left");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[4]) == "read-sharing-all")
        return ReadInALoop(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (argc >= 5 && std::string(argv[4]) == "read-sharing-read") return ReadInALoop(FILE_SHARE_READ);
    if (argc >= 4 && std::string(argv[1]) == "save")
        return Save(argv[2], argv[3], argc >= 5 && std::string(argv[4]) == "hold");
    TwoSavesTakeTurns();
    ASaveWaitsWhileTheOtherRuns();
    SavesBesideProgramsReadingTheTableAllLand();
    LeftoversOfDeadSavesAreRemoved();
    AReadOnlyTableIsLeftAlone();
    ADamagedTableIsKept();
    Clean();
    if (failures == 0) std::printf("scores_check: every check holds\n");
    return failures == 0 ? 0 : 1;
}
