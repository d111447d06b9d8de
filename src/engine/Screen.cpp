/*
 * Keeps one window size for the whole program, 540 by 960 until set, ignoring non-positive
 * dimensions.
 */
#include "engine/Screen.h"

namespace engine {

namespace {
int gWidth = 540;
int gHeight = 960;
}  // namespace

int Screen::Width() {
    return gWidth;
}
int Screen::Height() {
    return gHeight;
}

void Screen::SetSize(int width, int height) {
    if (width > 0) gWidth = width;
    if (height > 0) gHeight = height;
}

}  // namespace engine
