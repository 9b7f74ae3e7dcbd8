#pragma once
// Files for the high-score tests: bytes in, bytes out, and tables written the game's way.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scores_test {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// Nothing when the file cannot be read.
std::optional<std::string> ReadBytes(const std::filesystem::path& path);

// The names of the temporary files in a folder (names ending in ".tmp").
std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder = ".");

// The bytes the game writes for these names and scores.
std::string TableBytes(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace scores_test
