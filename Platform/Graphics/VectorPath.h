// Figures of straight lines, open or closed, built once and then stroked or filled many times.
#pragma once

#include <vector>

namespace Platform
{

struct PathPoint
{
    float x = 0;
    float y = 0;
};

class VectorPath
{
public:
    struct Figure
    {
        std::vector<PathPoint> points;
        bool closed = false;
    };

    // One new figure per call.
    void AddLine(PathPoint from, PathPoint to);
    void AddOpenFigure(const PathPoint* points, int count);
    void AddClosedFigure(const PathPoint* points, int count);

    const std::vector<Figure>& GetFigures() const { return mFigures; }
    bool IsEmpty() const { return mFigures.empty(); }

private:
    std::vector<Figure> mFigures;
};

} // namespace Platform
