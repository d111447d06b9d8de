#pragma once
// The window's size in pixels, as the backend reports it.

namespace engine {

class Screen {
  public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace engine
