#include "scores/score_file.h"

#include <fstream>
#include <system_error>

ScoreTable LoadScoreFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return ReadScoreTable(in);
}

std::filesystem::path TemporaryScoreFile(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

bool SaveScoreFile(const std::filesystem::path& path, const ScoreTable& table) {
    namespace fs = std::filesystem;
    const fs::path temporary = TemporaryScoreFile(path);
    std::error_code error;
    // A leftover of a save that died goes first, so that a link of that name is replaced rather
    // than written through; anything else of that name is not ours to remove.
    const fs::file_status leftover = fs::symlink_status(temporary, error);
    if (fs::is_regular_file(leftover) || fs::is_symlink(leftover)) {
        if (!fs::remove(temporary, error)) return false;
    } else if (fs::exists(leftover)) {
        return false;
    }

    const std::string bytes = FormatScoreTable(table);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}
