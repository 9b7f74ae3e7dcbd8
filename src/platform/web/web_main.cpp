// The browser's entry point. The page has made the current folder (its high-score table kept in
// the browser's storage) and preloaded the pictures beside it; they go into the folder, where
// the game reads them as on every host, and the game runs.

#include <filesystem>
#include <system_error>

#include "platform/host.h"

int main() {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& picture : fs::directory_iterator("/pictures", error)) {
        fs::copy_file(picture.path(), picture.path().filename(),
                      fs::copy_options::overwrite_existing, error);
    }
    return platform::GameMain();
}
