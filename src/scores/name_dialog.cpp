/*
 * Filters typed text into the shared name buffer, which changes only when a name is accepted.
 */
#include "scores/name_dialog.h"

#include <cstring>
#include <string>

char nameBuffer[kNameLimit + 1] = {};

bool CommitName(const char* typedText) {
    if (typedText == nullptr) return false;
    std::string name;
    for (const char* c = typedText; *c != '\0' && name.size() < kNameLimit; ++c) {
        if (!IsControlByte(static_cast<unsigned char>(*c))) name += *c;
    }
    if (name.find_first_not_of(' ') == std::string::npos) return false;
    // The + 1 copies the closing NUL; a name of 45 characters fills all 46 bytes.
    std::memcpy(nameBuffer, name.c_str(), name.size() + 1);
    return true;
}
