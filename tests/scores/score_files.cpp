/*
 * Writes and reads whole files byte for byte for the tests, lists leftover temporary files, and
 * builds the expected bytes of a table.
 */
#include "score_files.h"

#include <fstream>
#include <iterator>

namespace scores_test {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    // Keeps a FIFO from being opened, which could wait for a writer, and a directory from passing
    // as empty text.
    if (!std::filesystem::is_regular_file(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string TableBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string bytes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // {A, 1} and {B, 2} give A, 1, B, 2 parted by CR LF, with none after the 2.
        if (i > 0) bytes += "\r\n";
        bytes += entries[i].first + "\r\n" + entries[i].second;
    }
    return bytes;
}

}  // namespace scores_test
