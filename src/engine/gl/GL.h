#pragma once
// OpenGL through libepoxy, which resolves functions for GLX and EGL contexts alike.
#include <epoxy/gl.h>
