/*
 * Appends figures to a path as copies of the given points, a line being an open figure of two
 * points. A null array or a count of zero or less adds nothing.
 */
#include "Platform/Graphics/VectorPath.h"

namespace Platform
{

void VectorPath::AddLine(PathPoint from, PathPoint to)
{
    mFigures.push_back({{from, to}, false});
}

void VectorPath::AddOpenFigure(const PathPoint* points, int count)
{
    if (points == nullptr || count <= 0)
        return;
    mFigures.push_back({std::vector<PathPoint>(points, points + count), false});
}

void VectorPath::AddClosedFigure(const PathPoint* points, int count)
{
    if (points == nullptr || count <= 0)
        return;
    mFigures.push_back({std::vector<PathPoint>(points, points + count), true});
}

} // namespace Platform
