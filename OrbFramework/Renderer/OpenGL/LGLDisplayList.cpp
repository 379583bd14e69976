/*
 * Allocates a range of display lists lazily on the first Begin, compiles and calls lists within
 * it, and deletes it in the context that was current at allocation. The destructor makes that
 * context current through a binding while it is still alive, and skips deletion once it has gone,
 * since its lists went with it.
 */
#include "OrbFramework/Renderer/OpenGL/LGLDisplayList.h"

#include "OrbFramework/Renderer/OpenGL/GLHeaders_p.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Platform/Window/GLContext.h"

#include <optional>

namespace Orb
{

RCPtr<LGLDisplayList> LGLDisplayList::Create(int32_t count)
{
    return RCPtr<LGLDisplayList>(new LGLDisplayList(count));
}

LGLDisplayList::~LGLDisplayList()
{
    if (mFirstList == -1)
        return;
    std::shared_ptr<Platform::GLContext> owner = mOwner.lock();
    if (mHasOwner && !owner)
        return; // the context is gone, and its lists with it
    std::optional<Platform::GLContext::Binding> binding;
    // The binding makes the owning context current for the deletion; with no known owner, whatever
    // context is current is used.
    if (owner)
        binding.emplace(*owner);
    if ((!binding || binding->IsBound()) && glIsList(GLuint(mFirstList)))
    {
        glDeleteLists(GLuint(mFirstList), mCount);
        DrainGLErrors();
    }
    mFirstList = -1;
}

bool LGLDisplayList::IsAllocated() const
{
    return mFirstList != -1 && glIsList(GLuint(mFirstList)) == GL_TRUE;
}

int32_t LGLDisplayList::Begin(int32_t index)
{
    if (mFirstList == -1)
    {
        // glGenLists returns 0 when it cannot give mCount names; that is stored as -1, so later
        // calls fail.
        const GLuint first = glGenLists(mCount);
        mFirstList = first == 0 ? -1 : int32_t(first);
        mOwner = Platform::GLContext::GetCurrent();
        mHasOwner = !mOwner.expired();
    }
    // A freshly generated name is reserved but not yet a list until its first compilation.
    if (mFirstList == -1)
        return E_FAIL;
    glNewList(GLuint(mFirstList + index), GL_COMPILE);
    DrainGLErrors();
    return S_OK;
}

int32_t LGLDisplayList::End()
{
    if (mFirstList == -1)
        return E_FAIL;
    glEndList();
    DrainGLErrors();
    return S_OK;
}

int32_t LGLDisplayList::Call(int32_t start, int32_t n) const
{
    if (mFirstList == -1)
        return E_FAIL;
    // For example, with count 4, start 2 and n 3 the range ends at 5, which is past 4, so nothing
    // is called.
    if (mCount < start + n)
        return E_INVALIDARG;
    for (int32_t i = start; i < start + n; ++i)
    {
        if (!glIsList(GLuint(mFirstList + i)))
            return E_FAIL;
        glCallList(GLuint(mFirstList + i));
        DrainGLErrors();
    }
    return S_OK;
}

} // namespace Orb
