/* clang-format off */
/* The menu bar, item by item, in one place: the resource script and the Linux host both expand it.
   The includer defines MENU_SEPARATOR, MENU_POPUP(text), MENU_END and MENU_ITEM(text, id).
   No accelerators and no mnemonics. */
MENU_SEPARATOR
MENU_POPUP("Game")
    MENU_ITEM("New Game", ID_GAME_NEWGAME)
    MENU_ITEM("High Scores", ID_GAME_HIGHSCORES)
    MENU_SEPARATOR
    MENU_ITEM("Exit", ID_GAME_EXIT)
MENU_END
MENU_SEPARATOR
MENU_POPUP("Help")
    MENU_ITEM("Controls", ID_HELP_CONTROLS)
    MENU_SEPARATOR
    MENU_ITEM("LimitBreak Help", ID_HELP_LIMITBREAK)
    MENU_ITEM("Upgrade Help", ID_HELP_UPGRADE)
MENU_END
MENU_SEPARATOR
