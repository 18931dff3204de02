#pragma once
// A picture in memory that SDL's software renderer draws into: screenshots,
// tests and benchmarks need no display at all.
#include <SDL.h>

#include <memory>
#include <string>

namespace zb::sdl {

class SurfaceTarget {
public:
    static std::unique_ptr<SurfaceTarget> Create(int width, int height, std::string& error);
    ~SurfaceTarget();
    SurfaceTarget(const SurfaceTarget&) = delete;
    SurfaceTarget& operator=(const SurfaceTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The pixel at (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const;
    // Writes the picture as PNG, beside the target first and then renamed
    // over it, so a failed write never leaves half a file.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    SurfaceTarget() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace zb::sdl
