// The browser's entry point. The page has made the current folder, the player's, whose high-score
// table the browser keeps, and preloaded the pictures into the program's own folder.

#include "platform/host.h"

int main() {
    return platform::GameMain();
}
