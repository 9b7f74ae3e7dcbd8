#pragma once
// The name dialog's rule and the name it leaves: the game's side of the dialog the host shows.

#include "scores/score_table.h"

// The last name the dialog accepted in this process; empty until then, kept from game to game.
extern char nameBuffer[kNameLimit + 1];

// The dialog's Enter button: the typed text without its control bytes (a pasted line break
// would split the file's lines), at most its first 45 characters. A text with a character other
// than a space is accepted into the name buffer, spaces and all, and ends the dialog; any other
// keeps it open and leaves the buffer as it was.
bool CommitName(const char* typedText);
