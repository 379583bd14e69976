// The window a render context draws to, as the renderers see it: an opaque handle that only the
// window layer and the renderer back ends interpret. Null for a context without a window.
#pragma once

namespace Orb
{

using WindowHandle = void*;

} // namespace Orb
