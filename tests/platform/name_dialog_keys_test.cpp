/*
 * Replays short key sequences against the filter that decides whether a key press types in the
 * name dialog. Keys down at the opening are reported first; then presses ask Types and releases
 * call Released. A held key stays mute through its repeats until its own release, whatever other
 * keys do.
 */
#include "platform/name_dialog_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kG = 0x47;
constexpr int kA = 0x41;

// One key event in the dialog: a press (or a repeat, which is another press) and whether it
// types, or a release.
struct Step {
    bool press;
    int key;
    // The expected answer of Types for a press; not looked at for a release.
    bool types;
};

struct Case {
    std::string name;
    std::vector<int> heldAtOpen;
    std::vector<Step> steps;
};

}  // namespace

TEST(NameDialogKeys, AKeyHeldAtOpenTypesOnlyOncePressedAgain) {
    const std::vector<Case> cases = {
        {"a held key and its repeats type nothing",
         {kG},
         {{true, kG, false}, {true, kG, false}, {true, kG, false}}},
        {"pressed again after its release it types",
         {kG},
         {{true, kG, false}, {false, kG, true}, {true, kG, true}, {true, kG, true}}},
        {"another key pressed meanwhile types, the held one still not",
         {kG},
         {{true, kG, false}, {true, kA, true}, {false, kA, true}, {true, kG, false}}},
        {"a key pressed after the opening types at once", {}, {{true, kG, true}, {true, kA, true}}},
        {"each of two held keys waits for its own release",
         {kG, kA},
         {{false, kA, true},
          {true, kA, true},
          {true, kG, false},
          {false, kG, true},
          {true, kG, true}}},
        {"codes out of range are never held back",
         {-1, 256},
         {{true, -1, true}, {true, 256, true}, {true, 255, true}, {true, 0, true}}},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no held key carries over.
        platform::NameDialogKeys keys;
        for (int key : c.heldAtOpen) keys.HeldAtOpen(key);
        // Counted from 1, so a failure message names the step by its place in the list.
        int n = 0;
        for (const Step& step : c.steps) {
            ++n;
            if (step.press) {
                EXPECT_EQ(keys.Types(step.key), step.types) << c.name << ", step " << n;
            } else {
                keys.Released(step.key);
            }
        }
    }
}
