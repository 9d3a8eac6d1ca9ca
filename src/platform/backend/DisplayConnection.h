#pragma once

struct SDL_Window;

namespace platform {

// The socket of the X display that shows `window`, or -1 where it is not on X (Wayland, no
// window): the event loop then waits through SDL alone.
int displayConnectionFd(SDL_Window*);

}
