// Mesa's GL (with the framebuffer-object entry points the library exports directly) and GLU, and the
// drain of GL errors that every step uses: errors are dropped, never reported.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

namespace Orb
{

// Calls glGetError until it reports no error; returns the first error met (GL_NO_ERROR for none).
inline GLenum DrainGLErrors()
{
    GLenum first = glGetError();
    // A lost context reports its error forever; a bounded drain cannot hang on it.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    return first;
}

// Whether a GL context is current on this thread. Without one GL calls do nothing, but GLU's image
// functions read GL state and must not run.
inline bool HasCurrentGLContext()
{
    return glGetString(GL_VERSION) != nullptr;
}

} // namespace Orb
