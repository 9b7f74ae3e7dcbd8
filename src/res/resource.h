/* Resource numbers of the game window's menu, the name dialog and the program's icon. Read by the resource compiler
   and by C++ alike, so it holds plain macros only. */
#ifndef ZENTRIX_RESOURCE_H
#define ZENTRIX_RESOURCE_H

#define IDR_MENU 101
#define IDD_NAME 103
/* The first icon of the program is the one Explorer shows for it. */
#define IDI_ZENTRIX 1

#define IDC_ENTER 1000
#define IDC_NAME 1001
#define IDC_PROMPT 1002

#define ID_GAME_EXIT 40001
#define ID_HELP_CONTROLS 40002
#define ID_GAME_NEWGAME 40003
#define ID_HELP_LIMITBREAK 40005
#define ID_HELP_UPGRADE 40006
#define ID_GAME_HIGHSCORES 40007

#endif
