#pragma once
// Headings: whole degrees clockwise from straight up (screen y grows downward), 0 and 360 up,
// 90 right, 180 down, 270 left. The signs and truncations below decide where things fly. Like the
// random generator, this depends on nothing else in the game.

struct HeadingStep {
    float dx;
    float dy;
};

double Distance(float x1, float y1, float x2, float y2);
// 1 to 360 for two distinct points; two identical points give 180.
int HeadingTo(float x1, float y1, float x2, float y2);
// The unit step along the heading in screen coordinates, for any whole heading.
HeadingStep HeadingVector(int heading);
