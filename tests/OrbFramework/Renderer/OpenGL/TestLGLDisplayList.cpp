/*
 * Checks LGLDisplayList: Call and End fail before Begin, Begin and End compile without drawing,
 * Call replays within range, and dropping the last reference deletes the list.
 */
#include "OrbFramework/Renderer/OpenGL/LGLDisplayList.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

using namespace Orb;

TEST(LGLDisplayList, CompilesOnceAndReplays)
{
    ORB_REQUIRE_GL_SURFACE(surface, 8, 8);
    RCPtr<LGLDisplayList> list = LGLDisplayList::Create(1);
    EXPECT_EQ(list->Call(0, 1), E_FAIL); // nothing allocated yet
    EXPECT_EQ(list->End(), E_FAIL);
    ASSERT_EQ(list->Begin(0), S_OK);
    glColor4f(0, 0, 1, 1);
    glRectf(0, 0, 4, 8);
    ASSERT_EQ(list->End(), S_OK);
    EXPECT_TRUE(list->IsAllocated());
    EXPECT_EQ(surface->Pixel(1, 1), 0u); // compiled, not drawn
    EXPECT_EQ(list->Call(0, 1), S_OK);
    EXPECT_EQ(surface->Pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(surface->Pixel(6, 1), 0u);
    // A count of 2 from index 0, or index 1, reaches past the single list that Create(1) made.
    EXPECT_EQ(list->Call(0, 2), E_INVALIDARG);
    EXPECT_EQ(list->Call(1, 1), E_INVALIDARG);

    // The name is saved first because the next line releases the object.
    const GLuint name = GLuint(list->GetFirstList());
    list = nullptr;
    EXPECT_FALSE(glIsList(name)); // released with its object
}
