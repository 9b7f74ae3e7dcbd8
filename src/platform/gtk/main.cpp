// The Linux entry point: GTK first, then the game.

#include <gtk/gtk.h>

#include <cstdio>

#include "platform/host.h"

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "zentrix: cannot open the display\n");
        return 1;
    }
    return platform::GameMain();
}
