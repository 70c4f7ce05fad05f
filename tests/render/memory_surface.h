// A paint surface over exact-size heap memory, so that the sanitizers catch
// any write outside it, with helpers to record polygons and read pixels by
// memory row (row 0 is the bottom line of the picture).
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "render/paint.h"

// Records a closed outline through the pen, point after point and back to
// the first, as the face scanner always did.
inline void PenOutline(CPaintSurface* s, const std::vector<POINT>& points)
{
    s->BeginPolygon();
    s->MoveTo(points[0].x, points[0].y);
    for (size_t k = 1; k < points.size(); ++k)
        s->EdgeTo(points[k].x, points[k].y);
    s->MoveTo(points.back().x, points.back().y);
    s->EdgeTo(points[0].x, points[0].y);
}

struct MemorySurface {
    std::unique_ptr<CPaintSurface> surface = std::make_unique<CPaintSurface>();
    int width, height;

    MemorySurface(int w, int h, bool spans) : width(w), height(h)
    {
        auto* memory = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(w) * h));
        std::memset(memory, 0, static_cast<size_t>(w) * h);
        surface->InitForMemory(memory, w, h);
        surface->spansOn = spans ? 1 : 0;
        surface->ClearSpans();
    }
    ~MemorySurface() { surface->Destroy(); }

    CPaintSurface* operator->() { return surface.get(); }
    uint8_t At(int x, int y) const { return surface->pixels[y * width + x]; }
    void Set(int x, int y, uint8_t v) { surface->pixels[y * width + x] = v; }
    std::vector<uint8_t> Pixels() const
    {
        return std::vector<uint8_t>(surface->pixels, surface->pixels + width * height);
    }

    // Records a closed polygon as the face scanner does.
    void Polygon(const std::vector<std::pair<int, int>>& points)
    {
        std::vector<POINT> outline;
        for (const auto& [x, y] : points)
            outline.push_back(POINT{x, y});
        PenOutline(surface.get(), outline);
    }
    // The same with an intensity per point.
    void ShadedPolygon(const std::vector<std::pair<int, int>>& points,
                       const std::vector<int>& intensities)
    {
        surface->BeginPolygon();
        surface->MoveTo(points[0].first, points[0].second);
        for (size_t k = 1; k < points.size(); ++k)
            surface->EdgeToShaded(points[k].first, points[k].second, intensities[k - 1],
                                  intensities[k]);
        surface->MoveTo(points.back().first, points.back().second);
        surface->EdgeToShaded(points[0].first, points[0].second, intensities.back(),
                              intensities[0]);
    }
    // The columns of row y holding value v, as a list of inclusive runs.
    std::vector<std::pair<int, int>> Runs(int y, uint8_t v) const
    {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < width; ++x) {
            if (At(x, y) != v)
                continue;
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.emplace_back(x, x);
        }
        return runs;
    }
};
