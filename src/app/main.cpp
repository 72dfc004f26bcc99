#include <cstdio>

int main() {
  std::puts("cubetown: the window arrives with the renderer; use --headless for now");
  return 0;
}
