#include "OrbFramework/Renderer/OpenGL/CGLPolygon.h"

#include "OrbFramework/Renderer/OpenGL/GLHeaders_p.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <array>
#include <deque>

namespace Orb
{

namespace
{

// What one fill hands the tessellator's callbacks.
struct TessellationState
{
    // Vertices made where edges cross; they must live until the polygon ends, so a deque (which never
    // moves what it holds) keeps them.
    std::deque<std::array<GLdouble, 3>> combined;
    GLenum error = 0;
};

// The tessellator and its vertex buffer are shared by the whole process and used only on the render
// thread; neither is ever destroyed before exit.
GLUtesselator*& SharedTessellator()
{
    static GLUtesselator* tessellator = nullptr;
    return tessellator;
}

std::vector<GLdouble>& SharedVertexBuffer()
{
    static std::vector<GLdouble>* const buffer = new std::vector<GLdouble>();
    return *buffer;
}

void GLAPIENTRY OnBegin(GLenum mode)
{
    glBegin(mode);
}

void GLAPIENTRY OnEnd()
{
    glEnd();
}

void GLAPIENTRY OnVertex(void* vertex)
{
    glVertex3dv(static_cast<const GLdouble*>(vertex));
}

void GLAPIENTRY OnCombine(GLdouble coordinates[3], void* /*neighbours*/[4], GLfloat /*weights*/[4],
                          void** out, void* polygonData)
{
    auto* state = static_cast<TessellationState*>(polygonData);
    state->combined.push_back({coordinates[0], coordinates[1], coordinates[2]});
    *out = state->combined.back().data();
}

void GLAPIENTRY OnError(GLenum error, void* polygonData)
{
    auto* state = static_cast<TessellationState*>(polygonData);
    if (state->error == 0)
        state->error = error;
}

using Callback = void(GLAPIENTRY*)();

} // namespace

CGLPolygon::CGLPolygon()
{
    GLUtesselator*& tessellator = SharedTessellator();
    if (tessellator != nullptr)
        return;
    tessellator = gluNewTess();
    if (tessellator == nullptr)
        return;
    gluTessNormal(tessellator, 0, 0, 1);
    gluTessProperty(tessellator, GLU_TESS_TOLERANCE, 1.0);
    gluTessCallback(tessellator, GLU_TESS_BEGIN, reinterpret_cast<Callback>(&OnBegin));
    gluTessCallback(tessellator, GLU_TESS_END, reinterpret_cast<Callback>(&OnEnd));
    gluTessCallback(tessellator, GLU_TESS_VERTEX, reinterpret_cast<Callback>(&OnVertex));
    // Crossing edges need new vertices at the crossings; without them GLU gives up on the polygon.
    gluTessCallback(tessellator, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
    gluTessCallback(tessellator, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnError));
}

int32_t CGLPolygon::Fill(const float* xy, int32_t vertexCount)
{
    GLUtesselator* tessellator = SharedTessellator();
    if (tessellator == nullptr || vertexCount < 0 || (vertexCount > 0 && xy == nullptr))
        return E_FAIL;
    std::vector<GLdouble>& buffer = SharedVertexBuffer();
    if (buffer.size() < size_t(vertexCount) * 3)
        buffer.resize(size_t(vertexCount) * 3, 0.0);
    TessellationState state;
    gluTessProperty(tessellator, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    gluTessBeginPolygon(tessellator, &state);
    gluTessBeginContour(tessellator);
    for (int32_t j = 0; j < vertexCount; ++j)
    {
        GLdouble* vertex = buffer.data() + size_t(j) * 3;
        vertex[0] = xy[2 * j];
        vertex[1] = xy[2 * j + 1];
        vertex[2] = 0;
        gluTessVertex(tessellator, vertex, vertex);
    }
    gluTessEndContour(tessellator);
    gluTessEndPolygon(tessellator);
    return state.error == 0 ? S_OK : E_FAIL;
}

size_t CGLPolygon::GetVertexBufferSize()
{
    return SharedVertexBuffer().size();
}

} // namespace Orb
